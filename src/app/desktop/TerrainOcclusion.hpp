#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "app/desktop/Mat4.hpp"
#include "app/desktop/SceneCollector.hpp"

namespace zb::desktop {

// What the boxes of a view hide, tile by tile of the viewport: a tile wholly covered by a box keeps
// that box's depth at its corners (the nearest such box of all). Ground that lies behind it over
// every tile it spans needs no drawing, as the depth test would reject each of its fragments; a
// software rasteriser still rasterises and depth-tests them all, and on foot indoors that is the
// whole of the ground.
//
// Over a tile the box's near surface is that of a convex solid, convex in depth: below a plane at
// the tile's corners, it is below it all over the tile. A ray through each corner finds it. Tiles
// are kept only where every ray enters the box past the near plane (the box's faces are drawn
// there, not clipped away), and the box must be drawn as it stands (not mirrored, whose outward
// faces would be culled).
class TerrainOcclusion {
public:
    static constexpr int kTilePixels = 16;
    using Clip = std::array<double, 4>;  // a point in clip space
    enum class Cover { Clear, Partly, Hidden };

    // Boxes are unit cubes about their origin under their model matrices, as Meshes builds them.
    void build(const std::vector<Instance>& boxes, const Mat4& viewProj, int width, int height);

    // How much of the convex hull of `corners` the boxes hide: all of it, maybe some, or none.
    Cover cover(std::span<const Clip> corners) const;
    // Whether they hide all of a triangle, tile by tile against its plane; the tiles where it may
    // show join those shown.
    bool cull(const Clip& a, const Clip& b, const Clip& c);
    // Something drawn untested: every tile its hull touches is shown.
    void show(std::span<const Clip> corners);
    // In viewport pixels, the bounds of the tiles shown since build, if any: the ground drawn
    // can show nowhere else.
    struct Pixels {
        int x, y, width, height;
    };
    std::optional<Pixels> shownPixels() const;

    static Clip project(const Mat4& clip, double x, double y, double z);

private:
    using Matrix = std::array<double, 16>;  // column-major, as Mat4
    struct Rect {
        int x0, y0, x1, y1;  // inclusive
        bool contains(const Rect& r) const { return r.x0 >= x0 && r.x1 <= x1 && r.y0 >= y0 && r.y1 <= y1; }
    };
    void addShown(const Rect& r);
    void addBox(const Matrix& clip);
    // The tile-corner rays through the bounds on screen of the corners' hull before the near plane,
    // or nothing when there are none.
    bool cornerRange(std::span<const Clip> corners, Rect& range) const;
    // The tiles the same bounds touch, or nothing when they are off the viewport.
    bool tileRange(std::span<const Clip> corners, Rect& range) const;
    double cornerX(int i) const { return cornerXs_[size_t(i)]; }
    double cornerY(int j) const { return cornerYs_[size_t(j)]; }

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    bool anyTile_ = false;
    std::optional<Rect> shown_;
    // The box kept for a tile: its near surface's normalised depth at the tile's corners (in the
    // order of its (x, y) grid: (0, 0), (1, 0), (0, 1), (1, 1)) and the farthest of them.
    struct Tile {
        std::array<double, 4> corners{2, 2, 2, 2};
        double farthest = 2;  // beyond the far plane: no box
    };
    std::vector<Tile> tiles_;
    std::vector<double> cornerXs_, cornerYs_;  // tile corners in normalised coordinates
    std::vector<double> entry_;   // per tile corner, for the box at hand: where its ray enters
    std::vector<uint8_t> beyond_;   // per tile corner: the box's entering sides met past the near plane
};

}  // namespace zb::desktop
