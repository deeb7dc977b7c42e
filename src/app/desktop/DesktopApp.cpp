#include "app/desktop/DesktopApp.hpp"

#include <malloc.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/desktop/SceneRenderer.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/Minimap.hpp"
#include "platform/ui/Pictures.hpp"
#include "platform/ui/UiRect.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#ifndef ZEMBROOK_FONT_FILE
#define ZEMBROOK_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace zb::desktop {
namespace {

constexpr float kMaxFrameTime = 1.0f / 3;
// Things that moved less than this on screen since the frame shown do not have it drawn again
// (an idle figure breathing far off behind a card).
constexpr float kUnseenShift = 0.25f;
constexpr int kDefaultRefreshRate = 60;  // when the display does not say
constexpr std::chrono::seconds kTrimPeriod{5};
constexpr float kMinimapInset = 6;          // canvas units of the frame left around the view
constexpr float kMinimapEyeHeight = 150;    // above the target, looking straight down
constexpr Colour kMinimapGround{0.18f, 0.3f, 0.18f, 1};

std::runtime_error sdlError(const char* what) { return std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

}  // namespace

void tuneAllocator() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

DesktopApp::DesktopApp(World& world, const WindowOptions& options)
    : world_(world), options_(options), input_(world.input()) {
    tuneAllocator();
    // The pictures are painted while SDL and the GL driver load, rather than on the first frame.
    std::jthread painter(Pictures::paintAll);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) throw sdlError("SDL video");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        throw sdlError("window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        throw sdlError("OpenGL 3.3 context");
    }
    startPacing();
    try {
        scene_ = std::make_unique<SceneRenderer>();
        ui_ = std::make_unique<UiRenderer>(ZEMBROOK_FONT_FILE);
    } catch (...) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        throw;
    }
    updateSizes();
    world_.setRenderHook([this] {
        changed_ = drawIfChanged();
        rendered_ = true;
    });
    world_.system().setScreenCapturer([this](const std::string& path) { return captureLastFrame(path); });
    world_.system().setCaptureDirectory(options.screenshotDir);
    lastFrame_ = lastTrim_ = std::chrono::steady_clock::now();
}

DesktopApp::~DesktopApp() {
    world_.setRenderHook(nullptr);
    world_.system().setScreenCapturer(nullptr);
    world_.system().setCaptureDirectory("");
    scene_.reset();
    ui_.reset();
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// Vsync where the display offers it, and a cap at its refresh rate all the same: a virtual
// display may accept vsync and not wait for anything.
void DesktopApp::startPacing() {
    SDL_GL_SetSwapInterval(options_.fps ? 0 : 1);
    SDL_DisplayMode mode{};
    const bool known = SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
                       mode.refresh_rate > 0;
    pacer_.setRate(options_.fps.value_or(known ? mode.refresh_rate : kDefaultRefreshRate));
}

void DesktopApp::updateSizes() {
    clearedAhead_ = false;  // the back buffer may have been made anew
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    input_.setWindowSize(windowWidth_, windowHeight_);
}

bool DesktopApp::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (e.type == SDL_WINDOWEVENT) {
            updateSizes();
            stale_ = true;  // shown, uncovered, resized: the window's content may be gone
        }
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED))
            world_.sendToBackground();
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
        input_.handle(e);
    }
    input_.update();
    return !closed_;
}

void DesktopApp::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateSizes();
    stale_ = true;
}

void DesktopApp::frame() {
    pacer_.wait();
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    // The allocator keeps what is freed for the next frames (see tuneAllocator); now and then what
    // has stayed free goes back to the system, so a peak is not held for ever.
    if (now - lastTrim_ > kTrimPeriod) {
        malloc_trim(0);
        lastTrim_ = now;
    }
    frame(std::min(dt, kMaxFrameTime));
}

void DesktopApp::frame(float realDeltaTime) {
    rendered_ = false;
    if (changed_) clearAhead();
    world_.frame(realDeltaTime);
    if (!rendered_) changed_ = drawIfChanged();  // a world without the hook still shows something
    if (changed_) {
        SDL_GL_SwapWindow(window_);
        ++framesShown_;
    }
    shown_ = true;
}

// The back buffer is left alone when nothing changed, and the window keeps showing the last frame.
bool DesktopApp::drawIfChanged() {
    layOut();
    const uint64_t now = digest();
    if (!stale_ && now == shownDigest_ && sceneFrame_.drawnAlike(shownScene_, screenViews(), kUnseenShift))
        return false;
    draw(0);
    shownDigest_ = now;
    shownScene_ = sceneFrame_;
    stale_ = false;
    return true;
}

std::vector<ScreenView> DesktopApp::screenViews() const {
    std::vector<ScreenView> views;
    if (sceneFrame_.camera)
        views.push_back({SceneRenderer::viewProjection(*sceneFrame_.camera, width(), height()), float(width()),
                         float(height())});
    ui_->addScreenViews(views, width(), height());
    return views;
}

// A frame after a drawn one is most likely drawn too: its clear goes to the rasteriser's threads
// before the world runs and the frame is laid out, which it then overlaps. Should the frame not
// be drawn after all, the window still shows the last one, and the clear serves the next.
void DesktopApp::clearAhead() {
    if (clearedAhead_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    scene_->clear(width(), height());
    clearedAhead_ = true;
}

void DesktopApp::presentClear() {
    clearedAhead_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
    stale_ = true;
}

void DesktopApp::finish() { glFinish(); }

void DesktopApp::ensureFramebuffer() {
    if (framebuffer_ && framebufferWidth_ == drawableWidth_ && framebufferHeight_ == drawableHeight_) return;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    framebufferWidth_ = std::max(1, drawableWidth_), framebufferHeight_ = std::max(1, drawableHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, framebufferWidth_, framebufferHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, framebufferWidth_, framebufferHeight_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void DesktopApp::layOut() {
    collector_.collect(world_, sceneFrame_);
    const std::vector<UiElement> elements = world_.ui().drawList();
    covered_ = UiRenderer::coveredRows(elements, width(), height());
    ui_->layOut(elements, [this](const UiElement& e) { layOutMinimap(e); });
}

uint64_t DesktopApp::digest() const {
    FrameDigest d;
    d.add(width());
    d.add(height());
    d.add(covered_);
    sceneFrame_.addTo(d);
    ui_->addTo(d);
    return d.value();
}

void DesktopApp::draw(GLuint target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (target != 0 || !clearedAhead_) scene_->clear(width(), height());
    if (target == 0) clearedAhead_ = false;
    scene_->draw(sceneFrame_, width(), height(), covered_.top, covered_.bottom, ui_->viewRects(width(), height()));
    ui_->draw(width(), height(), [this](const Mat4& viewProj) { scene_->drawFrom(sceneFrame_, viewProj); });
}

// A top-down view around the follow target inside the minimap's rectangle, the markers as dots
// and the target as a white one. North (+Z) is up.
void DesktopApp::layOutMinimap(const UiElement& e) {
    const Minimap* map = e.object ? e.object->get<Minimap>() : nullptr;
    if (!map || !map->enabled() || !e.rect || !map->followTarget) return;
    const UiRect inner(e.rect->position.x + kMinimapInset, e.rect->position.y + kMinimapInset,
                       e.rect->size.x - 2 * kMinimapInset, e.rect->size.y - 2 * kMinimapInset);
    if (inner.size.x <= 0 || inner.size.y <= 0) return;
    Vec3 centre = map->followTarget->transform().position();
    float r = map->viewRadius, aspect = inner.size.x / inner.size.y;
    ui_->view(inner, kMinimapGround,
              Mat4::ortho(-r * aspect, r * aspect, -r, r, 1, 2 * kMinimapEyeHeight) *
                  Mat4::viewFromPose(centre + Vec3{0, kMinimapEyeHeight, 0}, Quat::euler(90, 0, 0)));
    auto toMap = [&](Vec3 p) {
        return Vec2{inner.centre().x + (p.x - centre.x) / r * inner.size.y / 2,
                    inner.centre().y - (p.z - centre.z) / r * inner.size.y / 2};
    };
    if (map->markersOn)
        for (MinimapMarker* marker : world_.findComponents<MinimapMarker>()) {
            const Vec2 at = toMap(marker->object().transform().position());
            if (marker->on && inner.contains(at)) ui_->dot(at, 12, {1, 0.85f, 0.1f, 1});
        }
    ui_->dot(toMap(centre), 12, {1, 1, 1, 1});
}

// Frames go straight to the window, whose back buffer is gone after the swap: the last frame is
// drawn again offscreen from the same state, which nothing has changed since. The path arrives
// already placed in the capture folder.
bool DesktopApp::captureLastFrame(const std::string& path) {
    if (!shown_) return false;
    ensureFramebuffer();
    layOut();
    draw(framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int w = framebufferWidth_, h = framebufferHeight_;
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom to top; a PNG's top to bottom. Captures are opaque like the screen.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[size_t(h - 1 - y) * w * 4], size_t(w) * 4, &flipped[size_t(y) * w * 4]);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return stbi_write_png(path.c_str(), w, h, 4, flipped.data(), w * 4) != 0;
}

Vec2 DesktopApp::canvasToWindow(Vec2 canvas) const {
    return CanvasMapping::fit(float(windowWidth_), float(windowHeight_)).toWindow(canvas);
}

int DesktopApp::drawCalls() const { return scene_->lastDrawCalls(); }

}  // namespace zb::desktop
