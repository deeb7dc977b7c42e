/*
 * Rounds a terrain's layer weights to bytes once, at construction; plainness is then judged on
 * those bytes, so weights that differ by less than a rounding step count as alike.
 */
#include "app/desktop/TerrainTexels.hpp"

#include <algorithm>

#include "platform/terrain/TerrainData.hpp"

namespace zb::desktop {

TerrainTexels::TerrainTexels(const TerrainData& d)
    : width_(d.cellsX()), height_(d.cellsZ()), bytes_(size_t(d.cellsX()) * d.cellsZ() * 4, 0) {
    // Channels without a layer keep the zero they were filled with.
    const int layers = std::min(d.layerCount(), 4);
    for (int z = 0; z < height_; ++z)
        for (int x = 0; x < width_; ++x)
            for (int l = 0; l < layers; ++l)
                bytes_[(size_t(z) * width_ + x) * 4 + l] =
                    static_cast<uint8_t>(std::clamp(d.weight(x, z, l), 0.0f, 1.0f) * 255 + 0.5f);
}

// Needs at least one cell each way, or the clamp's bounds cross.
TerrainTexels::Texel TerrainTexels::at(int x, int z) const {
    x = std::clamp(x, 0, width_ - 1), z = std::clamp(z, 0, height_ - 1);
    const uint8_t* t = &bytes_[(size_t(z) * width_ + x) * 4];
    return {t[0], t[1], t[2], t[3]};
}

std::optional<TerrainTexels::Texel> TerrainTexels::plainOver(int x0, int z0, int x1, int z1) const {
    const Texel first = at(x0 - 1, z0 - 1);
    for (int z = z0 - 1; z <= z1; ++z)
        for (int x = x0 - 1; x <= x1; ++x)
            if (at(x, z) != first) return std::nullopt;
    return first;
}

}  // namespace zb::desktop
