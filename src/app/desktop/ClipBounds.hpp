#pragma once
#include <algorithm>
#include <array>

#include "app/desktop/Mat4.hpp"

namespace zb::desktop {

// The corners of a mesh's bounds in clip space: every mesh is within ±1 on each axis (Meshes.hpp).
using ClipCorners = std::array<std::array<float, 4>, 8>;

inline ClipCorners clipCorners(const Mat4& modelViewProj) {
    ClipCorners out{};
    for (int corner = 0; corner < 8; ++corner) {
        const float c[4] = {corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f, 1};
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) out[corner][row] += modelViewProj.at(row, k) * c[k];
    }
    return out;
}

// All corners beyond one of the six clip planes: nothing of it is drawn.
inline bool outOfView(const ClipCorners& corners) {
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f})
            if (std::all_of(corners.begin(), corners.end(),
                            [&](const auto& p) { return side * p[size_t(axis)] > p[3]; }))
                return true;
    return false;
}

}  // namespace zb::desktop
