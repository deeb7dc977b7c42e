#include "app/desktop/TerrainOcclusion.hpp"

#include <algorithm>
#include <cmath>

namespace zb::desktop {
namespace {

constexpr double kNone = 2;  // beyond the far plane: hides nothing
// How much farther than the box's depth ground must lie to count as hidden: far above the
// rounding of the box's and the ground's depths on their way through the rasteriser.
constexpr double kDepthMargin = 1e-5;
// How far ground must keep before the near plane, in clip space, to be judged at all.
constexpr double kNearMargin = 1e-6;

using Matrix = std::array<double, 16>;

Matrix toMatrix(const Mat4& m) {
    Matrix r{};
    for (size_t k = 0; k < 16; ++k) r[k] = m.m[k];
    return r;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
    return r;
}

TerrainOcclusion::Clip apply(const Matrix& m, double x, double y, double z, double w = 1) {
    TerrainOcclusion::Clip r{};
    for (int row = 0; row < 4; ++row) r[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row] * w;
    return r;
}

// Gauss-Jordan with partial pivoting; false when `m` is singular.
bool invert(Matrix m, Matrix& inverse) {
    inverse = toMatrix(Mat4::identity());
    auto at = [](Matrix& a, int row, int col) -> double& { return a[col * 4 + row]; };
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(at(m, row, col)) > std::fabs(at(m, pivot, col))) pivot = row;
        if (std::fabs(at(m, pivot, col)) < 1e-12) return false;
        for (int k = 0; k < 4; ++k) std::swap(at(m, col, k), at(m, pivot, k)), std::swap(at(inverse, col, k), at(inverse, pivot, k));
        const double scale = 1 / at(m, col, col);
        for (int k = 0; k < 4; ++k) at(m, col, k) *= scale, at(inverse, col, k) *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            const double f = at(m, row, col);
            for (int k = 0; k < 4; ++k) at(m, row, k) -= f * at(m, col, k), at(inverse, row, k) -= f * at(inverse, col, k);
        }
    }
    return true;
}

// A mirrored box shows its inner faces (its outward ones wind the culled way).
bool drawnOutward(const Mat4& model) { return model.column(0).cross(model.column(1)).dot(model.column(2)) > 0; }

bool beyondOnePlane(const std::array<TerrainOcclusion::Clip, 8>& corners) {
    for (size_t axis = 0; axis < 3; ++axis)
        for (double side : {-1.0, 1.0})
            if (std::all_of(corners.begin(), corners.end(), [&](const auto& p) { return side * p[axis] > p[3]; }))
                return true;
    return false;
}

bool beforeNear(const TerrainOcclusion::Clip& p) { return p[2] + p[3] > kNearMargin && p[3] > 0; }

// The unit box in normalised space, where the view's rays run along z: each side's plane holds
// the box's points to one side, r · (x, y, z, 1) ≤ 0 for r a combination of the rows of the
// inverse of the box's clip matrix. Solved for z, a side bounds the depth from below (the ray
// enters there) or from above (it leaves), as an affine function of (x, y); a side seen edge-on
// bounds the box on screen instead. So a ray enters at the greatest of the entering sides' depths
// (convex in x and y), if that is before the least of the leaving ones and the far plane.
struct Side {
    double x, y, c;
    double at(double px, double py) const { return x * px + y * py + c; }
};
struct BoxSides {
    std::array<Side, 6> enter, leave, edge;
    size_t enters = 0, leaves = 0, edges = 0;

    explicit BoxSides(const Matrix& toBox) {
        auto row = [&](int k, int c) { return toBox[size_t(c * 4 + k)]; };
        for (int axis = 0; axis < 3; ++axis)
            for (double side : {-1.0, 1.0}) {
                double r[4];
                for (int c = 0; c < 4; ++c) r[c] = side * row(axis, c) - 0.5 * row(3, c);
                if (std::fabs(r[2]) <= 1e-12 * (std::fabs(r[0]) + std::fabs(r[1]) + std::fabs(r[3]))) {
                    edge[edges++] = Side{r[0], r[1], r[3]};
                    continue;
                }
                const Side bound{-r[0] / r[2], -r[1] / r[2], -r[3] / r[2]};
                if (r[2] < 0)
                    enter[enters++] = bound;
                else
                    leave[leaves++] = bound;
            }
    }

    // Where the rays through a row of corners at `y` enter, or kNone where they miss or start
    // inside (before the near plane). `beyond` gets the entering sides each meets past the near
    // plane, one bit each: a tile whose corners share one keeps clear of the box's cut there.
    void entries(double y, std::span<const double> xs, double* entry, uint8_t* beyond) const {
        std::array<double, 6> in{}, out{}, off{};  // each side's depth (or distance) at x = 0
        for (size_t k = 0; k < enters; ++k) in[k] = enter[k].at(0, y);
        for (size_t k = 0; k < leaves; ++k) out[k] = leave[k].at(0, y);
        for (size_t k = 0; k < edges; ++k) off[k] = edge[k].at(0, y);
        for (size_t i = 0; i < xs.size(); ++i) {
            const double x = xs[i];
            double first = -INFINITY, last = 1;
            uint8_t met = 0;
            for (size_t k = 0; k < enters; ++k) {
                const double z = in[k] + enter[k].x * x;
                first = std::max(first, z);
                met |= uint8_t((z > -1) << k);
            }
            for (size_t k = 0; k < leaves; ++k) last = std::min(last, out[k] + leave[k].x * x);
            bool within = first > -1 && first <= last;
            for (size_t k = 0; k < edges; ++k) within = within && off[k] + edge[k].x * x <= 0;
            entry[i] = within ? first : kNone;
            beyond[i] = met;
        }
    }
};

// The hull's part before the near plane lies within its corners there and the points where the
// lines between them cross the plane: its bounds in normalised coordinates, unless it has none.
bool screenBounds(std::span<const TerrainOcclusion::Clip> corners, double low[2], double high[2]) {
    low[0] = low[1] = INFINITY, high[0] = high[1] = -INFINITY;
    auto add = [&](const TerrainOcclusion::Clip& p) {
        for (size_t k = 0; k < 2; ++k) low[k] = std::min(low[k], p[k] / p[3]), high[k] = std::max(high[k], p[k] / p[3]);
    };
    for (size_t a = 0; a < corners.size(); ++a) {
        if (beforeNear(corners[a])) add(corners[a]);
        for (size_t b = a + 1; b < corners.size(); ++b) {
            if (beforeNear(corners[a]) == beforeNear(corners[b])) continue;
            const double da = corners[a][2] + corners[a][3], db = corners[b][2] + corners[b][3], t = da / (da - db);
            TerrainOcclusion::Clip p;
            for (size_t k = 0; k < 4; ++k) p[k] = corners[a][k] + t * (corners[b][k] - corners[a][k]);
            if (p[3] > 0) add(p);
        }
    }
    return low[0] <= high[0];
}

}  // namespace

TerrainOcclusion::Clip TerrainOcclusion::project(const Mat4& clip, double x, double y, double z) {
    return apply(toMatrix(clip), x, y, z);
}

void TerrainOcclusion::build(const std::vector<Instance>& boxes, const Mat4& viewProj, int width, int height) {
    width_ = width, height_ = height;
    columns_ = (width + kTilePixels - 1) / kTilePixels, rows_ = (height + kTilePixels - 1) / kTilePixels;
    anyTile_ = false;
    shown_.reset();
    if (boxes.empty()) return;
    tiles_.assign(size_t(columns_) * rows_, Tile{});
    entry_.resize(size_t(columns_ + 1) * (rows_ + 1));
    beyond_.resize(entry_.size());
    cornerXs_.resize(size_t(columns_ + 1)), cornerYs_.resize(size_t(rows_ + 1));
    for (int i = 0; i <= columns_; ++i) cornerXs_[size_t(i)] = -1 + 2.0 * std::min(i * kTilePixels, width) / width;
    for (int j = 0; j <= rows_; ++j) cornerYs_[size_t(j)] = -1 + 2.0 * std::min(j * kTilePixels, height) / height;
    const Matrix vp = toMatrix(viewProj);
    for (const Instance& box : boxes)
        if (drawnOutward(box.model)) addBox(multiply(vp, toMatrix(box.model)));
}

void TerrainOcclusion::addBox(const Matrix& clip) {
    std::array<Clip, 8> corners;
    for (int c = 0; c < 8; ++c) corners[c] = apply(clip, c & 1 ? 0.5 : -0.5, c & 2 ? 0.5 : -0.5, c & 4 ? 0.5 : -0.5);
    Rect range{};
    Matrix toBox;
    if (beyondOnePlane(corners) || !cornerRange(corners, range) || !invert(clip, toBox)) return;
    const bool crossesNear = !std::all_of(corners.begin(), corners.end(), beforeNear);
    const int stride = columns_ + 1;
    const BoxSides sides(toBox);
    for (int j = range.y0; j <= range.y1; ++j) {
        const size_t at = size_t(j) * stride + range.x0;
        sides.entries(cornerY(j), std::span(cornerXs_).subspan(size_t(range.x0), size_t(range.x1 - range.x0 + 1)),
                      &entry_[at], &beyond_[at]);
    }
    for (int j = range.y0; j < range.y1; ++j)
        for (int i = range.x0; i < range.x1; ++i) {
            const size_t at[4] = {size_t(j) * stride + i, size_t(j) * stride + i + 1, size_t(j + 1) * stride + i,
                                  size_t(j + 1) * stride + i + 1};
            Tile tile{{}, -1};
            uint8_t beyondAll = 0xff;
            for (size_t k = 0; k < 4; ++k)
                tile.corners[k] = entry_[at[k]], tile.farthest = std::max(tile.farthest, entry_[at[k]]), beyondAll &= beyond_[at[k]];
            // Crossing the near plane, the box is cut open there: a tile must keep clear of the
            // cut, which one side of the box met past the plane at all its corners proves.
            if (tile.farthest >= kNone || (crossesNear && !beyondAll)) continue;
            Tile& kept = tiles_[size_t(j) * columns_ + i];
            if (tile.farthest < kept.farthest) kept = tile;
            anyTile_ = true;
        }
}

bool TerrainOcclusion::cornerRange(std::span<const Clip> corners, Rect& range) const {
    double low[2], high[2];
    if (!screenBounds(corners, low, high)) return false;
    auto first = [](double ndc, int pixels, int last) {
        return std::clamp(int(std::ceil((ndc + 1) / 2 * pixels / kTilePixels)), 0, last);
    };
    auto lastOf = [](double ndc, int pixels, int last) {
        const double p = (ndc + 1) / 2 * pixels;
        return p >= pixels ? last : std::clamp(int(std::floor(p / kTilePixels)), 0, last);
    };
    range = {first(low[0], width_, columns_), first(low[1], height_, rows_), lastOf(high[0], width_, columns_),
             lastOf(high[1], height_, rows_)};
    return range.x1 > range.x0 && range.y1 > range.y0;
}

bool TerrainOcclusion::tileRange(std::span<const Clip> corners, Rect& range) const {
    double low[2], high[2];
    if (!screenBounds(corners, low, high) || high[0] < -1 || low[0] > 1 || high[1] < -1 || low[1] > 1) return false;
    auto tile = [](double ndc, int pixels, int count) {
        return std::clamp(int(std::floor((ndc + 1) / 2 * pixels / kTilePixels)), 0, count - 1);
    };
    range = {tile(low[0], width_, columns_), tile(low[1], height_, rows_), tile(high[0], width_, columns_),
             tile(high[1], height_, rows_)};
    return true;
}

// Off the viewport or wholly behind the near plane a hull makes no fragments at all.
TerrainOcclusion::Cover TerrainOcclusion::cover(std::span<const Clip> corners) const {
    if (!anyTile_) return Cover::Clear;
    if (!std::all_of(corners.begin(), corners.end(), beforeNear)) return Cover::Partly;
    Rect r{};
    if (!tileRange(corners, r)) return Cover::Hidden;
    double nearest = INFINITY, farthest = -INFINITY;
    for (const Clip& p : corners) nearest = std::min(nearest, p[2] / p[3]), farthest = std::max(farthest, p[2] / p[3]);
    bool all = true, some = false;
    for (int j = r.y0; j <= r.y1; ++j)
        for (int i = r.x0; i <= r.x1; ++i) {
            const Tile& t = tiles_[size_t(j) * columns_ + i];
            all = all && t.farthest + kDepthMargin < nearest;
            some = some || *std::min_element(t.corners.begin(), t.corners.end()) + kDepthMargin < farthest;
        }
    return all ? Cover::Hidden : some ? Cover::Partly : Cover::Clear;
}

// The plane through the three points is a 4-vector n with n · p = 0 for each, so a point of it
// at normalised (x, y) lies at depth −(n₀x + n₁y + n₃) / n₂, affine on screen. Less the box's
// near surface, convex, that is concave over a tile: least at one of its corners.
bool TerrainOcclusion::cull(const Clip& a, const Clip& b, const Clip& c) {
    const std::array<Clip, 3> corners = {a, b, c};
    Rect r{};
    if (!tileRange(corners, r)) return true;
    auto minor = [&](size_t i, size_t j, size_t k) {
        return a[i] * (b[j] * c[k] - b[k] * c[j]) - a[j] * (b[i] * c[k] - b[k] * c[i]) + a[k] * (b[i] * c[j] - b[j] * c[i]);
    };
    const double n[4] = {minor(1, 2, 3), -minor(0, 2, 3), minor(0, 1, 3), -minor(0, 1, 2)};
    if (!anyTile_ || std::fabs(n[2]) < 1e-12) {  // nothing hides, or edge-on
        addShown(r);
        return false;
    }
    auto depthAt = [&](int i, int j) { return -(n[0] * cornerX(i) + n[1] * cornerY(j) + n[3]) / n[2]; };
    auto hidden = [&](int i, int j) {
        const Tile& t = tiles_[size_t(j) * columns_ + i];
        const double plane[4] = {depthAt(i, j), depthAt(i + 1, j), depthAt(i, j + 1), depthAt(i + 1, j + 1)};
        for (size_t k = 0; k < 4; ++k)
            if (!(t.corners[k] + kDepthMargin < plane[k])) return false;
        return true;
    };
    // Once the shown tiles take in all of it, only whether it is drawn is left to find.
    const bool within = shown_ && shown_->contains(r);
    bool all = true;
    for (int j = r.y0; j <= r.y1; ++j)
        for (int i = r.x0; i <= r.x1; ++i) {
            if (hidden(i, j)) continue;
            if (within) return false;
            all = false;
            addShown({i, j, i, j});
        }
    return all;
}

void TerrainOcclusion::show(std::span<const Clip> corners) {
    Rect r{};
    if (tileRange(corners, r)) addShown(r);
}

void TerrainOcclusion::addShown(const Rect& r) {
    if (!shown_) {
        shown_ = r;
        return;
    }
    shown_->x0 = std::min(shown_->x0, r.x0), shown_->y0 = std::min(shown_->y0, r.y0);
    shown_->x1 = std::max(shown_->x1, r.x1), shown_->y1 = std::max(shown_->y1, r.y1);
}

std::optional<TerrainOcclusion::Pixels> TerrainOcclusion::shownPixels() const {
    if (!shown_) return std::nullopt;
    const int x = shown_->x0 * kTilePixels, y = shown_->y0 * kTilePixels;
    return Pixels{x, y, std::min((shown_->x1 + 1) * kTilePixels, width_) - x, std::min((shown_->y1 + 1) * kTilePixels, height_) - y};
}

}  // namespace zb::desktop
