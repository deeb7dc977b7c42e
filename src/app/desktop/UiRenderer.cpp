#include "app/desktop/UiRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/desktop/Mat4.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Pictures.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace zb::desktop {
namespace {

enum Mode { kSolid = 0, kTexture = 1, kGlyphs = 2 };
// The steps a draw's pixels take beyond their colour, as bits.
enum Step { kSamples = 1, kRounded = 2, kRadial = 4 };

// What was a draw's own state (colour, shape) rides on its vertices, so that runs of draws of one
// kind go to the GPU in one call.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aRect;
layout(location = 4) in vec2 aShape;
uniform mat4 uProj;
out vec2 vUv;
out vec2 vCanvas;
flat out vec4 vColour;
flat out vec4 vRect;
flat out vec2 vShape;
void main() {
    vUv = aUv;
    vCanvas = aPos;
    vColour = aColour;
    vRect = aRect;
    vShape = aShape;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Compiled once per kind of draw (SAMPLES, ROUNDED, RADIAL): a software rasteriser works out
// both ways of a branch for every pixel, and the picture fetch and the fill's angle are dear.
const char* kFragment = R"(
in vec2 vUv;
in vec2 vCanvas;
flat in vec4 vColour;
flat in vec4 vRect;   // x y w h of the rounded panel or the radial fill
flat in vec2 vShape;  // x: the rounded panel's radius; y: the radial fill amount, from the top clockwise
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    vec4 c = vColour;
#if SAMPLES
    c *= texture(uTexture, vUv);
#endif
    vec2 centre = vRect.xy + vRect.zw * 0.5;
#if ROUNDED
    vec2 q = abs(vCanvas - centre) - (vRect.zw * 0.5 - vec2(vShape.x));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.x;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
    c.rgb *= 1.08 - 0.16 * (vCanvas.y - vRect.y) / max(vRect.w, 1.0);
#endif
#if RADIAL
    vec2 d = vCanvas - centre;
    float turn = atan(d.x, -d.y) / 6.2831853;  // 0 at the top, growing clockwise on screen
    if (turn < 0.0) turn += 1.0;
    if (turn > vShape.y) discard;
#endif
    if (c.a <= 0.0) discard;
    fragColour = c;
}
)";

Colour times(Colour c, float rgb, float a) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a}; }

}  // namespace

UiRenderer::UiRenderer(const std::string& fontPath)
    : vao_(makeVertexArray()), buffer_(makeBuffer()), font_(fontPath) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLint sizes[] = {2, 2, 4, 4, 2};
    size_t offset = 0;
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offset));
        offset += sizes[a] * sizeof(float);
    }
    glBindVertexArray(0);
}

Colour UiRenderer::tinted(Colour c, const UiElement& e) {
    if (e.button && !e.button->interactable)
        c = times(c, 0.6f, 0.6f);
    else if (e.button && e.button->pressed())
        c = times(c, 0.75f, 1);
    c.a *= e.alpha;
    return c;
}

UiRenderer::CoveredRows UiRenderer::coveredRows(const std::vector<UiElement>& elements, int width, int height) {
    const CanvasMapping map = CanvasMapping::fit(float(width), float(height));
    CoveredRows rows;
    if (map.offsetX > 0.5f) return rows;  // pillarboxed: no canvas bar spans the target's width
    for (const UiElement& e : elements) {
        const bool solid = e.rect && e.image && e.image->sprite.empty() && e.image->fillMethod == Image::FillMethod::None &&
                           tinted(e.image->color, e).a >= 1;
        if (!solid || e.rect->position.x > 0 || e.rect->position.x + e.rect->size.x < UiSystem::kReferenceWidth) continue;
        // Whole rows only, rounded inwards, so no sliver of the scene is left undrawn.
        const float y0 = map.toWindow(e.rect->position).y, y1 = map.toWindow(e.rect->position + e.rect->size).y;
        if (y0 <= 0.5f) rows.top = std::max(rows.top, int(std::floor(y1)));
        if (y1 >= height - 0.5f) rows.bottom = std::max(rows.bottom, height - int(std::ceil(y0)));
    }
    return rows;
}

void UiRenderer::beginPass(int width, int height) {
    CanvasMapping map = CanvasMapping::fit(float(width), float(height));
    // The viewport is the letterbox, so everything is drawn in canvas units and clipped to it.
    glViewport(static_cast<GLint>(std::lround(map.offsetX)), static_cast<GLint>(std::lround(map.offsetY)),
               static_cast<GLsizei>(std::lround(UiSystem::kReferenceWidth * map.scale)),
               static_cast<GLsizei>(std::lround(UiSystem::kReferenceHeight * map.scale)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

void UiRenderer::layOut(const std::vector<UiElement>& elements, const Extras& extras) {
    vertices_.clear();
    draws_.clear();
    views_.clear();
    for (const UiElement& e : elements) {
        if (!e.rect) continue;
        if (e.image) layOutImage(*e.rect, *e.image, tinted(e.image->color, e));
        if (e.rawImage) layOutRawImage(*e.rect, *e.rawImage, tinted(e.rawImage->color, e));
        if (e.text) layOutText(*e.rect, *e.text, tinted(e.text->color, e));
        if (extras) extras(e);
    }
    // Pictures no element shows any more.
    std::erase_if(textures_, [](const auto& t) { return t.second.source.expired(); });
}

void UiRenderer::addTo(FrameDigest& digest) const {
    digest.add(vertices_);
    digest.add(draws_);
    digest.add(views_);
}

void UiRenderer::addScreenViews(std::vector<ScreenView>& out, int width, int height) const {
    const float scale = CanvasMapping::fit(float(width), float(height)).scale;
    for (const View& v : views_) out.push_back({v.viewProj, v.area[2] * scale, v.area[3] * scale});
}

// Draws go in runs, one call each: a run ends where a 3D view comes in between or where a draw
// samples another picture than the run's (solid draws sample nothing and join any run).
void UiRenderer::draw(int width, int height, const ViewDrawer& drawView) {
    beginPass(width, height);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(GpuVertex), vertices_.data(), GL_STREAM_DRAW);
    auto view = views_.begin();
    for (size_t i = 0; i < draws_.size();) {
        for (; view != views_.end() && view->beforeDraw == i; ++view) fillView(*view, width, height, drawView);
        const View* next = view == views_.end() ? nullptr : &*view;
        i = drawRun(i, next ? next->beforeDraw : draws_.size(), next, width, height);
    }
    for (; view != views_.end(); ++view) fillView(*view, width, height, drawView);
    glBindVertexArray(0);
}

// Draws the run from `first`, as far as `limit` or the first draw of another kind or picture, and
// says where it ended. Of a run under the next view (the minimap's frame) only what lies around
// the view is drawn: the view clears its rectangle over it.
size_t UiRenderer::drawRun(size_t first, size_t limit, const View* next, int width, int height) {
    const Draw& head = draws_[first];
    const int steps = stepsOf(head);
    size_t end = first + 1;
    while (end < limit && stepsOf(draws_[end]) == steps && draws_[end].mode == head.mode &&
           draws_[end].texture == head.texture)
        ++end;
    useProgram(steps);
    if (head.mode == kGlyphs) font_.bind();
    if (head.mode == kTexture) glBindTexture(GL_TEXTURE_2D, head.texture);
    const Draw& last = draws_[end - 1];
    const auto start = GLint(head.first);
    const auto count = GLsizei(last.first + last.count - head.first);
    if (next && reaches(head, last, *next))
        drawAround(pixelsOf(*next, width, height), width, height, start, count);
    else
        glDrawArrays(GL_TRIANGLES, start, count);
    return end;
}

// Whether the bounds of the draws from `first` to `last` reach into the view's rectangle.
bool UiRenderer::reaches(const Draw& first, const Draw& last, const View& view) const {
    float low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    for (uint32_t k = first.first; k < last.first + last.count; ++k) {
        const GpuVertex& v = vertices_[k];
        low[0] = std::min(low[0], v.x), low[1] = std::min(low[1], v.y);
        high[0] = std::max(high[0], v.x), high[1] = std::max(high[1], v.y);
    }
    for (size_t axis = 0; axis < 2; ++axis)
        if (high[axis] <= view.area[axis] || low[axis] >= view.area[axis] + view.area[axis + 2]) return false;
    return true;
}

// The same triangles, cut by the scissor to the four bands of the target around the hole: below,
// above, left and right of it.
void UiRenderer::drawAround(const PixelRect& hole, int width, int height, GLint first, GLsizei count) {
    const GLint top = hole.y + hole.height, right = hole.x + hole.width;
    const PixelRect bands[] = {{0, 0, width, hole.y},
                               {0, top, width, height - top},
                               {0, hole.y, hole.x, hole.height},
                               {right, hole.y, width - right, hole.height}};
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& b : bands) {
        if (b.width <= 0 || b.height <= 0) continue;
        glScissor(b.x, b.y, b.width, b.height);
        glDrawArrays(GL_TRIANGLES, first, count);
    }
    glDisable(GL_SCISSOR_TEST);
}

int UiRenderer::stepsOf(const Draw& d) const {
    const GpuVertex& v = vertices_[d.first];
    return (d.mode != kSolid ? kSamples : 0) | (v.shape[0] > 0 ? kRounded : 0) | (v.shape[1] >= 0 ? kRadial : 0);
}

void UiRenderer::useProgram(int steps) {
    Program& p = programs_[size_t(steps)];
    if (!p.get()) {
        const std::string defines = "#version 330 core\n#define SAMPLES " + std::to_string(steps & kSamples ? 1 : 0) +
                                    "\n#define ROUNDED " + std::to_string(steps & kRounded ? 1 : 0) +
                                    "\n#define RADIAL " + std::to_string(steps & kRadial ? 1 : 0) + "\n";
        p = Program(linkProgram(kVertex, (defines + kFragment).c_str()));
        // The canvas's projection never changes: it is the program's for good.
        glUseProgram(p);
        const Mat4 proj = Mat4::ortho(0, UiSystem::kReferenceWidth, UiSystem::kReferenceHeight, 0);
        glUniformMatrix4fv(glGetUniformLocation(p, "uProj"), 1, GL_FALSE, proj.m.data());
    }
    glUseProgram(p);
}

std::vector<PixelRect> UiRenderer::viewRects(int width, int height) const {
    std::vector<PixelRect> rects;
    for (const View& v : views_) rects.push_back(pixelsOf(v, width, height));
    return rects;
}

PixelRect UiRenderer::pixelsOf(const View& view, int width, int height) {
    const CanvasMapping fit = CanvasMapping::fit(float(width), float(height));
    const Vec2 topLeft = fit.toWindow({view.area[0], view.area[1]});
    const auto w = GLsizei(std::lround(view.area[2] * fit.scale)), h = GLsizei(std::lround(view.area[3] * fit.scale));
    return {GLint(std::lround(topLeft.x)), GLint(height - std::lround(topLeft.y) - h), w, h};
}

// The view's rectangle is cleared to its background and drawn into; the UI pass then goes on.
void UiRenderer::fillView(const View& view, int width, int height, const ViewDrawer& drawView) {
    const PixelRect r = pixelsOf(view, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    glViewport(r.x, r.y, r.width, r.height);
    glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (drawView) drawView(view.viewProj);
    glDisable(GL_SCISSOR_TEST);
    beginPass(width, height);
}

void UiRenderer::view(const UiRect& area, Colour background, const Mat4& viewProj) {
    views_.push_back({draws_.size(), {area.position.x, area.position.y, area.size.x, area.size.y}, background, viewProj});
}

void UiRenderer::dot(Vec2 c, float d, Colour colour) {
    UiRect r(c.x - d / 2, c.y - d / 2, d, d);
    std::vector<Vertex> v;
    quad(v, r.position.x, r.position.y, r.position.x + d, r.position.y + d, 0, 0, 1, 1);
    submit(v, kSolid, colour, &r, d / 2);
}

void UiRenderer::quad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1) {
    out.insert(out.end(), {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                           {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}});
}

void UiRenderer::layOutImage(const UiRect& r, const Image& image, Colour colour) {
    float x0 = r.position.x, y0 = r.position.y, x1 = x0 + r.size.x, y1 = y0 + r.size.y;
    float amount = image.fillAmount(), radial = -1;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: x1 = x0 + r.size.x * amount; break;
        case Image::FillMethod::Vertical: y0 = y1 - r.size.y * amount; break;
        case Image::FillMethod::Radial360: radial = amount; break;
        case Image::FillMethod::None: break;
    }
    if (x1 <= x0 || y1 <= y0) return;
    std::vector<Vertex> v;
    if (auto picture = Pictures::find(image.sprite)) {
        // A part fill shows the part of the picture it covers, not a squeezed whole; a picture
        // turns with its object (the loading tyre).
        quad(v, x0, y0, x1, y1, (x0 - r.position.x) / r.size.x, (y0 - r.position.y) / r.size.y,
             (x1 - r.position.x) / r.size.x, (y1 - r.position.y) / r.size.y);
        turn(v, r.centre(), screenTurn(image.transform().rotation()));
        submit(v, kTexture, colour, &r, 0, radial, &textureFor(picture));
        return;
    }
    quad(v, x0, y0, x1, y1, 0, 0, 1, 1);
    // A sprite without a picture is a rounded panel in its colour.
    float radius = image.sprite.empty() ? 0 : std::min(16.0f, std::min(r.size.x, r.size.y) * 0.2f);
    submit(v, kSolid, colour, &r, radius, radial);
}

// The counter-clockwise turn on screen, in radians, of an element rotated about its Z axis.
float UiRenderer::screenTurn(const Quat& rotation) {
    Vec3 right = rotation * Vec3::right();
    return std::atan2(right.y, right.x);
}

// Turns the vertices about a canvas point; the canvas's y runs down, so a turn that looks
// counter-clockwise is negative here.
void UiRenderer::turn(std::vector<Vertex>& vertices, Vec2 centre, float radians) {
    if (radians == 0) return;
    const float c = std::cos(radians), s = std::sin(radians);
    for (Vertex& p : vertices) {
        float dx = p.x - centre.x, dy = p.y - centre.y;
        p.x = centre.x + dx * c + dy * s;
        p.y = centre.y - dx * s + dy * c;
    }
}

void UiRenderer::layOutRawImage(const UiRect& r, const RawImage& raw, Colour colour) {
    std::vector<Vertex> v;
    quad(v, r.position.x, r.position.y, r.position.x + r.size.x, r.position.y + r.size.y, 0, 0, 1, 1);
    if (!raw.texture || raw.texture->width <= 0) {
        submit(v, kSolid, colour);
        return;
    }
    submit(v, kTexture, colour, nullptr, 0, -1, &textureFor(raw.texture));
}

std::vector<std::vector<uint32_t>> UiRenderer::layoutLines(const std::string& text, float maxWidth) {
    auto width = [this](const std::vector<uint32_t>& cps) {
        float w = 0;
        for (uint32_t c : cps) w += font_.glyph(c).advance;
        return w;
    };
    // Lines break at newlines and, where a line would be wider than the rectangle, between words.
    std::vector<std::vector<uint32_t>> lines(1);
    std::vector<uint32_t> word;
    auto placeWord = [&] {
        auto& line = lines.back();
        if (!line.empty() && width(line) + font_.glyph(' ').advance + width(word) > maxWidth) {
            lines.push_back(word);
        } else {
            if (!line.empty()) line.push_back(' ');
            line.insert(line.end(), word.begin(), word.end());
        }
        word.clear();
    };
    for (uint32_t cp : Font::decodeUtf8(text)) {
        if (cp == ' ' || cp == '\n') {
            placeWord();
            if (cp == '\n') lines.emplace_back();
        } else {
            word.push_back(cp);
        }
    }
    placeWord();
    return lines;
}

void UiRenderer::layOutText(const UiRect& r, const Text& text, Colour colour) {
    const float scale = text.fontSize / Font::kBakeSize;
    auto lines = layoutLines(text.text, r.size.x / scale);
    std::vector<float> widths;
    for (const auto& line : lines) {
        float w = 0;
        for (uint32_t c : line) w += font_.glyph(c).advance;
        widths.push_back(w);
    }
    std::vector<Vertex> v;
    float lineHeight = font_.lineHeight() * scale;
    float top = r.position.y + (r.size.y - lineHeight * float(lines.size())) / 2;
    for (size_t li = 0; li < lines.size(); ++li) {
        float w = widths[li] * scale;
        float x = text.align == Text::Align::Left     ? r.position.x
                  : text.align == Text::Align::Right ? r.position.x + r.size.x - w
                                                      : r.position.x + (r.size.x - w) / 2;
        float baseline = top + lineHeight * float(li) + font_.ascent() * scale;
        for (size_t i = 0; i < lines[li].size(); ++i) {
            const Font::Glyph& g = font_.glyph(lines[li][i]);
            if (g.x1 > g.x0)
                quad(v, x + g.x0 * scale, baseline + g.y0 * scale, x + g.x1 * scale, baseline + g.y1 * scale, g.u0, g.v0,
                     g.u1, g.v1);
            x += g.advance * scale;
            if (i + 1 < lines[li].size()) x += font_.kerning(lines[li][i], lines[li][i + 1]) * scale;
        }
    }
    if (!v.empty()) submit(v, kGlyphs, colour);
}

void UiRenderer::submit(const std::vector<Vertex>& vertices, int mode, Colour colour, const UiRect* rounded,
                        float radius, float radialFill, const CachedTexture* texture) {
    draws_.push_back({texture ? texture->upload : 0, texture ? texture->name.get() : 0, mode,
                      uint32_t(vertices_.size()), uint32_t(vertices.size())});
    GpuVertex g{0, 0, 0, 0, colour, {0, 0, 0, 0}, {radius, radialFill}};
    if (rounded) g.rect = {rounded->position.x, rounded->position.y, rounded->size.x, rounded->size.y};
    for (const Vertex& v : vertices) {
        g.x = v.x, g.y = v.y, g.u = v.u, g.v = v.v;
        vertices_.push_back(g);
    }
}

// Uploaded while laying out, so that a picture's upload is known to the frame's digest.
const UiRenderer::CachedTexture& UiRenderer::textureFor(const std::shared_ptr<Texture>& texture) {
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && !it->second.source.expired()) return it->second;
    CachedTexture cached{texture, makeTexture(), ++uploads_};
    glBindTexture(GL_TEXTURE_2D, cached.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
    return textures_[texture.get()] = std::move(cached);
}

}  // namespace zb::desktop
