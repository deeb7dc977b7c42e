#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/desktop/CanvasMapping.hpp"
#include "app/desktop/Font.hpp"
#include "app/desktop/FrameDigest.hpp"
#include "app/desktop/Gl.hpp"
#include "app/desktop/Mat4.hpp"
#include "app/desktop/SceneCollector.hpp"
#include "platform/core/Shape.hpp"
#include "platform/math/Quat.hpp"
#include "platform/ui/Texture.hpp"
#include "platform/ui/UiSystem.hpp"

namespace zb {
class Image;
class RawImage;
class Text;
class UiRect;
}  // namespace zb

namespace zb::desktop {

// Draws the UI draw list over the 3D view, in reference-canvas units letterboxed into the window.
// A frame is laid out first, into the draws it makes, and drawn after; what it would send to the
// GPU can so be compared with the last frame before anything is drawn.
class UiRenderer {
public:
    explicit UiRenderer(const std::string& fontPath);
    // Lays out this frame's draws; `extras` may add more right after an element (the minimap).
    using Extras = std::function<void(const UiElement&)>;
    void layOut(const std::vector<UiElement>& elements, const Extras& extras = {});
    // While laying out: a round dot centred on a canvas point, and a 3D view filling a canvas
    // rectangle on a background colour.
    void dot(Vec2 centre, float diameter, Colour colour);
    void view(const UiRect& area, Colour background, const Mat4& viewProj);
    // Draws what was laid out into a width × height target; a view's 3D part by `drawView`.
    using ViewDrawer = std::function<void(const Mat4& viewProj)>;
    void draw(int width, int height, const ViewDrawer& drawView = {});
    void addTo(FrameDigest& digest) const;
    // The 3D views laid out, as they fill a width × height target.
    void addScreenViews(std::vector<ScreenView>& out, int width, int height) const;
    // The pixels of a width × height target that the views fill: cleared to their background
    // (colour and depth), whatever was drawn there before the UI does not show.
    std::vector<PixelRect> viewRects(int width, int height) const;

    // What an element is drawn in, after the button tint and the panel alpha.
    static Colour tinted(Colour base, const UiElement& e);
    // Rows of a width × height target hidden at its top and bottom by opaque full-width bars.
    struct CoveredRows {
        int top = 0, bottom = 0;
    };
    static CoveredRows coveredRows(const std::vector<UiElement>& elements, int width, int height);

private:
    struct Vertex {
        float x, y, u, v;
    };
    // A vertex with its draw's colour, rounded panel or radial fill rectangle, and shape: panel
    // radius (0: square), radial fill amount (< 0: none).
    struct GpuVertex {
        float x, y, u, v;
        Colour colour;
        std::array<float, 4> rect;
        std::array<float, 2> shape;
    };
    struct CachedTexture {
        std::weak_ptr<Texture> source;
        TextureName name;
        uint64_t upload;  // which upload: a GL name may be reused for another picture
    };
    // One laid-out draw: its vertices are `count` from `first` in the frame's vertex list.
    struct Draw {
        uint64_t upload;  // 0: no texture
        GLuint texture;
        int32_t mode;
        uint32_t first, count;
    };
    struct View {
        size_t beforeDraw;
        float area[4];
        Colour background;
        Mat4 viewProj;
    };
    void beginPass(int width, int height);
    void fillView(const View& view, int width, int height, const ViewDrawer& drawView);
    static PixelRect pixelsOf(const View& view, int width, int height);
    size_t drawRun(size_t first, size_t limit, const View* next, int width, int height);
    bool reaches(const Draw& first, const Draw& last, const View& view) const;
    static void drawAround(const PixelRect& hole, int width, int height, GLint first, GLsizei count);
    int stepsOf(const Draw& d) const;
    void useProgram(int steps);  // the program of those steps, built on first use
    void layOutImage(const UiRect& rect, const Image& image, Colour colour);
    void layOutRawImage(const UiRect& rect, const RawImage& raw, Colour colour);
    void layOutText(const UiRect& rect, const Text& text, Colour colour);
    std::vector<std::vector<uint32_t>> layoutLines(const std::string& text, float maxWidth);
    void submit(const std::vector<Vertex>& quads, int mode, Colour colour, const UiRect* rounded = nullptr,
                float radius = 0, float radialFill = -1, const CachedTexture* texture = nullptr);
    const CachedTexture& textureFor(const std::shared_ptr<Texture>& texture);
    static float screenTurn(const Quat& rotation);
    static void turn(std::vector<Vertex>& vertices, Vec2 centre, float radians);
    static void quad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                     float v1);

    std::array<Program, 8> programs_;  // by steps; built on first use
    VertexArray vao_;
    Buffer buffer_;
    Font font_;
    std::map<const Texture*, CachedTexture> textures_;
    uint64_t uploads_ = 0;
    std::vector<GpuVertex> vertices_;
    std::vector<Draw> draws_;
    std::vector<View> views_;
};

}  // namespace zb::desktop
