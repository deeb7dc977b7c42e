#pragma once
#include <cmath>
#include <utility>

namespace zb {

// A square's number along one axis of a grid of `cells` unit squares, kept within the grid
// (a coordinate from nowhere, NaN, included).
inline int gridSquare(float at, int cells) { return !(at >= 0) ? 0 : at >= float(cells) ? cells - 1 : int(at); }

// Walks the squares of a grid on the ground that the shadow of a ray crosses, nearest first:
// the ray o + d t, in grid units (unit squares, the grid's corner at 0, `cellsX` by `cellsZ`
// squares), for t from 0 to `reach`. `visit(x, z)` is called for each square and returns how far
// the ray still reaches (less once it has hit something; a negative value stops the walk). A ray
// from nowhere (NaN or infinite) starts in a square kept within the grid, or visits nothing.
template <class Visit>
[[gnu::always_inline]] inline void walkGrid(float ox, float oz, float dx, float dz, int cellsX, int cellsZ, float reach, Visit&& visit) {
    constexpr float kNever = 1e30f;
    // Narrows [enter, leave] to where o + d t lies within 0..size; r is 1 / d.
    auto clip = [](float o, float d, float r, float size, float& enter, float& leave) {
        if (d == 0) return o >= 0 && o <= size;
        float a = -o * r, b = (size - o) * r;
        if (a > b) std::swap(a, b);
        // (What is NaN leaves them as they are.)
        enter = enter < a ? a : enter;
        leave = b < leave ? b : leave;
        return enter <= leave;
    };
    // std::fmin, which the compiler leaves to a library call: a NaN gives way to the other.
    auto nearer = [](float a, float b) { return a < b ? a : b == b ? b : a; };
    // Where the ray leaves square `c` along one axis.
    auto crossing = [](float o, float d, float r, int c) { return d == 0 ? kNever : (float(d > 0 ? c + 1 : c) - o) * r; };

    // A ray from within the grid starts in its own square; one that also ends there (a wheel's,
    // straight down) needs no walk.
    auto on = [](float a, int cells) { return a >= 0 && a < float(cells); };
    const bool inside = on(ox, cellsX) && on(oz, cellsZ);
    if (!(reach >= 0)) return;
    if (inside) {
        const float ex = ox + dx * reach, ez = oz + dz * reach;
        if (on(ex, cellsX) && on(ez, cellsZ) && int(ex) == int(ox) && int(ez) == int(oz)) {
            visit(int(ox), int(oz));
            return;
        }
    }
    const float rx = dx == 0 ? 0 : 1 / dx, rz = dz == 0 ? 0 : 1 / dz;
    float enter = 0, leave = reach;
    if (!inside && (!clip(ox, dx, rx, float(cellsX), enter, leave) || !clip(oz, dz, rz, float(cellsZ), enter, leave))) return;
    int x = inside ? int(ox) : gridSquare(std::floor(ox + dx * enter), cellsX);
    int z = inside ? int(oz) : gridSquare(std::floor(oz + dz * enter), cellsZ);
    const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    float nextX = crossing(ox, dx, rx, x), nextZ = crossing(oz, dz, rz, z);
    const float acrossX = dx == 0 ? kNever : std::fabs(rx), acrossZ = dz == 0 ? kNever : std::fabs(rz);
    for (;;) {
        reach = visit(x, z);
        if (nearer(nextX, nextZ) > reach) return;
        if (nextX < nextZ) {
            x += stepX;
            nextX += acrossX;
        } else {
            z += stepZ;
            nextZ += acrossZ;
        }
        if (x < 0 || z < 0 || x >= cellsX || z >= cellsZ) return;
    }
}

}  // namespace zb
