#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/desktop/CanvasMapping.hpp"
#include "app/desktop/Font.hpp"
#include "app/desktop/Gl.hpp"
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
class UiRenderer {
public:
    explicit UiRenderer(const std::string& fontPath);
    // Something drawn right after an element (the minimap's view); true if it touched GL state.
    using Overlay = std::function<bool(const UiElement&)>;
    void draw(const std::vector<UiElement>& elements, int width, int height, const Overlay& overlay = {});
    // A round dot centred on a canvas point; only between the passes of draw (inside an overlay).
    void dot(Vec2 centre, float diameter, Colour colour);
    void beginPass(int width, int height);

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
    struct CachedTexture {
        std::weak_ptr<Texture> source;
        TextureName name;
    };
    void drawImage(const UiRect& rect, const Image& image, Colour colour);
    void drawRawImage(const UiRect& rect, const RawImage& raw, Colour colour);
    void drawText(const UiRect& rect, const Text& text, Colour colour);
    std::vector<std::vector<uint32_t>> layoutLines(const std::string& text, float maxWidth);
    void submit(const std::vector<Vertex>& quads, int mode, Colour colour, const UiRect* rounded = nullptr,
                float radius = 0, float radialFill = -1);
    GLuint textureFor(const std::shared_ptr<Texture>& texture);
    static float screenTurn(const Quat& rotation);
    static void turn(std::vector<Vertex>& vertices, Vec2 centre, float radians);
    static void quad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                     float v1);

    Program program_;
    VertexArray vao_;
    Buffer buffer_;
    Font font_;
    std::map<const Texture*, CachedTexture> textures_;
    GLint proj_ = -1, mode_ = -1, colour_ = -1, rect_ = -1, radius_ = -1, radial_ = -1;
};

}  // namespace zb::desktop
