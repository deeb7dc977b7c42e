#pragma once
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/CanvasMapping.hpp"
#include "app/desktop/DesktopInput.hpp"
#include "app/desktop/FramePacer.hpp"
#include "app/desktop/Gl.hpp"
#include "app/desktop/SceneCollector.hpp"
#include "app/desktop/UiRenderer.hpp"

namespace zb {
class World;
}

namespace zb::desktop {

class SceneRenderer;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title = "Zembrook";
    std::string screenshotDir;  // relative capture paths land here when set
    // Frames a second at most: unset, the display's refresh rate (vsync where it is offered);
    // 0, as fast as frames can be drawn (no vsync either).
    std::optional<int> fps;
};

// A window on a world: it draws the world's frames (3D, then the UI), feeds it the player's
// input and keeps the last frame for screen captures. A frame that would look like the one on
// screen (nothing in it changed, or moved by less than a quarter of a pixel) is not drawn again,
// so a still menu or card costs little; the world still runs every frame. Throws
// std::runtime_error when no window or OpenGL 3.3 context can be had.
class DesktopApp {
public:
    DesktopApp(World& world, const WindowOptions& options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Handles the pending window events; false once the player closed the window.
    bool pumpEvents();
    // One engine frame of the measured real time (at most 1/3 s), once it is due; drawn and shown
    // if it changed.
    void frame();
    void frame(float realDeltaTime);
    // Frames drawn and shown in the window so far.
    long framesShown() const { return framesShown_; }
    bool closed() const { return closed_; }
    // A bare clear and swap, nothing of the world: the floor a frame's cost is measured against.
    void presentClear();
    // Waits until the GPU has done all it was given, so timings cover the drawing itself.
    void finish();

    void toggleFullscreen();
    bool captureLastFrame(const std::string& path);

    // Where a canvas point is in window coordinates (mouse events), for the current window size.
    Vec2 canvasToWindow(Vec2 canvas) const;
    SDL_Window* window() const { return window_; }
    int frameRateCap() const { return pacer_.rate(); }
    int drawCalls() const;

private:
    bool drawIfChanged();
    std::vector<ScreenView> screenViews() const;
    void layOut();
    uint64_t digest() const;
    void draw(GLuint target);
    void clearAhead();
    int width() const { return std::max(1, drawableWidth_); }
    int height() const { return std::max(1, drawableHeight_); }
    void layOutMinimap(const UiElement& element);
    void updateSizes();
    void ensureFramebuffer();
    void startPacing();

    World& world_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    DesktopInput input_;
    FramePacer pacer_;
    SceneCollector collector_;
    SceneFrame sceneFrame_;
    UiRenderer::CoveredRows covered_;
    // The frame on screen, its digest and its scene; stale once the window's content may have gone.
    uint64_t shownDigest_ = 0;
    SceneFrame shownScene_;
    bool stale_ = true;
    bool clearedAhead_ = false;  // the back buffer is cleared for the next frame, nothing drawn on it since
    long framesShown_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0, windowWidth_ = 0, windowHeight_ = 0;
    // Where a capture draws the last frame again to read it back.
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
    bool rendered_ = false, changed_ = false, shown_ = false, closed_ = false;
    std::chrono::steady_clock::time_point lastFrame_, lastTrim_;
};

// Process-wide allocator settings that keep the software rasteriser from remapping its buffers
// every frame; the window gives back what stays free (see DesktopApp::frame).
void tuneAllocator();

}  // namespace zb::desktop
