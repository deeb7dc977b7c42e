#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zb {
class TerrainData;
}  // namespace zb

namespace zb::desktop {

// A terrain's layer weights as the texture the ground samples: one RGBA8 texel per cell, four
// layers. It also tells where a stretch of ground samples one texel value only, so that it can
// be drawn with that value and no texture fetch (the fetch is the ground's dearest step on a
// software rasteriser, and most of a town is one plain layer).
class TerrainTexels {
public:
    using Texel = std::array<uint8_t, 4>;

    explicit TerrainTexels(const TerrainData& data);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // The one value every texel the grid lines x0..x1, z0..z1 can sample holds, if they agree:
    // a vertex on grid line x blends the texels of cells x - 1 and x, edges clamped.
    std::optional<Texel> plainOver(int x0, int z0, int x1, int z1) const;

private:
    Texel at(int x, int z) const;

    int width_, height_;
    std::vector<uint8_t> bytes_;
};

}  // namespace zb::desktop
