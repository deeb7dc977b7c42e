// The front-end in a real window: under Xvfb when there is a DISPLAY, else SDL's offscreen
// driver (EGL, no X server). Skipped when neither can give an OpenGL 3.3 context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

#include "app/desktop/DesktopApp.hpp"
#include "platform/core/Figure.hpp"
#include "platform/core/Shape.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/Minimap.hpp"
#include "platform/terrain/Terrain.hpp"
#include "platform/ui/Brush.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PanelOpacity.hpp"
#include "platform/ui/Pictures.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Texture.hpp"
#include "platform/ui/UiRect.hpp"
#include "player/TerrainTextureChanger.hpp"

namespace {

using zb::desktop::DesktopApp;

// Gives each test a fresh world with the Testbed scene loaded and a window onto it. Tests push SDL
// events into the queue, run frames to have them handled, then look at the world or at the pixels
// of a captured picture.
class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a video driver that the environment already names.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        world_ = std::make_unique<zb::World>();
        try {
            app_ = std::make_unique<DesktopApp>(*world_, zb::desktop::WindowOptions{});
        } catch (const std::exception& e) {
            // A skip raised in SetUp also keeps the test's body from running, so no test meets a
            // null app_.
            GTEST_SKIP() << "no window: " << e.what();
        }
        ASSERT_TRUE(world_->scenes().loadNow("Testbed"));
    }
    void TearDown() override {
        // The app was built on a reference to the world, so it has to go first.
        app_.reset();
        world_.reset();
    }
    // Each frame is told that 1/60 s has passed, whatever the real time, so results do not hang on
    // the machine's speed. Events are pumped before the frame, so whatever a test has queued is
    // taken in ahead of the first one.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->pumpEvents();
            app_->frame(1.0f / 60);
        }
    }
    // The point is in window coordinates, and fractions are cut off by the casts. Nothing is
    // handled until the next call of frames().
    void mouse(Uint32 type, zb::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(app_->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(at.x), e.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(app_->window());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        // A real key event carries both codes, so the scancode is looked up from the keycode under
        // the current layout.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        SDL_PushEvent(&e);
    }
    // Takes canvas units, the same as the UiRect positions, and converts them for the window's
    // present size. Frames run between press and release so that the two are not handled in the
    // same one.
    void clickCanvas(zb::Vec2 canvasPoint) {
        zb::Vec2 at = app_->canvasToWindow(canvasPoint);
        mouse(SDL_MOUSEBUTTONDOWN, at);
        frames(2);
        mouse(SDL_MOUSEBUTTONUP, at);
        frames(2);
    }
    std::shared_ptr<zb::Texture> capture() {
        // The process id in the name keeps test processes running side by side from overwriting
        // each other's picture.
        auto path = std::filesystem::temp_directory_path() / ("zembrook-desktop-" + std::to_string(getpid()) + ".png");
        // A failed capture is recorded here but does not stop the helper, so callers still assert
        // that the returned texture is not null.
        EXPECT_TRUE(app_->captureLastFrame(path.string()));
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (!std::getenv("ZEMBROOK_KEEP_CAPTURE")) std::filesystem::remove(path);
        return zb::Texture::decode(bytes);
    }
    // Rows follow each other from the top, four bytes to a pixel, and alpha is left out. In a
    // picture 1280 wide, the point (640, 5) starts at byte (5 * 1280 + 640) * 4 = 28160. The point
    // must lie inside the picture.
    static std::array<int, 3> pixel(const zb::Texture& t, zb::Vec2 at) {
        size_t i = (size_t(at.y) * t.width + size_t(at.x)) * 4;
        return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]};
    }

    std::unique_ptr<zb::World> world_;
    std::unique_ptr<DesktopApp> app_;
};

TEST_F(DesktopWindow, DrawsTheSceneAndItsUiIntoTheCapture) {
    auto& box = world_->create("RedBox");
    box.add<zb::Shape>(zb::Shape::Kind::Box, zb::Vec3{2, 2, 2}, zb::Colour{0.9f, 0.1f, 0.1f, 1});
    // The box is 2 high and placed by its centre, so y = 1 stands it on the ground.
    box.transform().setPosition({0, 1, 0});
    auto& kid = world_->create("Kid");
    kid.add<zb::Figure>();
    kid.transform().setPosition({3, 0, 0});
    frames(3);
    auto shot = capture();
    ASSERT_TRUE(shot);
    // The pixel positions below are written for this size and would point elsewhere at another.
    ASSERT_EQ(shot->width, 1280);
    ASSERT_EQ(shot->height, 720);

    // Every 16th pixel both ways gives 80 * 45 = 3600 samples, and the set keeps only the distinct
    // colours among them.
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < shot->height; y += 16)
        for (int x = 0; x < shot->width; x += 16) colours.insert(pixel(*shot, {float(x), float(y)}));
    EXPECT_GE(colours.size(), 8u) << "the frame is close to blank";

    auto sky = pixel(*shot, {640, 5});
    EXPECT_GT(sky[2], sky[0]) << "the top of the view is sky";
    auto centre = pixel(*shot, {640, 330});  // the box, seen from the camera behind and above it
    // Compared with green rather than with a fixed value, so shading on the box does not matter.
    EXPECT_GT(centre[0], 2 * centre[1]) << "red box in the middle";
    auto button = pixel(*shot, {140, 160});  // countButton, yellow
    EXPECT_GT(button[0], 150);
    EXPECT_GT(button[1], 150);
    EXPECT_LT(button[2], 100);
}

// Each panel is 200 by 200 with its top at y = 400, and the samples lie well inside or outside the
// part that should be filled.
TEST_F(DesktopWindow, ImagesDrawOnlyTheirFilledShareAndPanelsFade) {
    auto& canvas = world_->create("Overlay");
    canvas.add<zb::Canvas>().sortOrder = 10;
    auto panel = [&](const char* name, float x, zb::Image::FillMethod method, float amount) -> zb::SceneObject& {
        auto& o = world_->create(name, &canvas);
        o.add<zb::UiRect>(x, 400, 200, 200);
        auto& image = o.add<zb::Image>();
        image.color = {1, 0, 1, 1};
        image.fillMethod = method;
        image.setFillAmount(amount);
        return o;
    };
    // Half of 200 from x = 100 reaches x = 200, so below x = 150 is filled and x = 250 is not.
    panel("horizontal", 100, zb::Image::FillMethod::Horizontal, 0.5f);
    // The centre is (500, 500). A quarter turn covers only the corner holding (550, 450), leaving
    // both samples at x = 450 empty.
    panel("radial", 400, zb::Image::FillMethod::Radial360, 0.25f);
    panel("faded", 700, zb::Image::FillMethod::None, 1).add<zb::PanelOpacity>().alpha = 0;
    auto& raw = world_->create("picture", &canvas);
    raw.add<zb::UiRect>(1000, 400, 100, 100);
    auto texture = std::make_shared<zb::Texture>();
    texture->width = texture->height = 2;
    // All four texels are the same cyan, so the way the picture is scaled up cannot change the
    // colour sampled.
    texture->rgba = {0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255};
    raw.add<zb::RawImage>().texture = texture;
    auto& label = world_->create("label", &canvas);
    label.add<zb::UiRect>(100, 620, 600, 80);
    // The arrow and the accented letters take the text beyond plain ASCII.
    label.add<zb::Text>().text = "Go \u27A0 \u00e9t\u00e9";
    frames(2);
    auto shot = capture();
    ASSERT_TRUE(shot);
    auto magenta = [&](float x, float y) {
        auto p = pixel(*shot, {x, y});
        return p[0] > 200 && p[1] < 60 && p[2] > 200;
    };
    EXPECT_TRUE(magenta(150, 500)) << "horizontal fill starts at the left";
    EXPECT_FALSE(magenta(250, 500));
    EXPECT_TRUE(magenta(550, 450)) << "a quarter of a radial fill is the top right";
    EXPECT_FALSE(magenta(450, 450));
    EXPECT_FALSE(magenta(450, 550));
    EXPECT_FALSE(magenta(800, 500)) << "a panel at alpha 0 is not drawn";
    auto cyan = pixel(*shot, {1050, 450});
    EXPECT_LT(cyan[0], 60);
    EXPECT_GT(cyan[1], 200);
    EXPECT_GT(cyan[2], 200);
    int dark = 0;
    // Counts dark pixels along y = 660, the middle row of the label's box, which spans 620 to 700.
    for (int x = 100; x < 700; ++x) dark += pixel(*shot, {float(x), 660})[0] < 60;
    EXPECT_GT(dark, 20) << "the label's glyphs are drawn";
}

// A sprite with a picture draws the picture, tinted, and a part fill shows the part it covers;
// a sprite without one is a plain panel in its colour.
TEST_F(DesktopWindow, SpritesWithPicturesDrawThemAndPartFillsCropThem) {
    zb::Pictures::add("test-halves", [] {
        // The left half is red and the right half blue, so a sample's colour tells which part of
        // the picture was drawn there.
        return zb::Brush(64, 64).box(0, 0, 32, 64, 0, {1, 0, 0, 1}).box(32, 0, 32, 64, 0, {0, 0, 1, 1}).done();
    });
    auto& canvas = world_->create("Overlay");
    canvas.add<zb::Canvas>().sortOrder = 10;
    auto sprite = [&](const char* name, float x, const char* picture, float fill) {
        auto& o = world_->create(name, &canvas);
        o.add<zb::UiRect>(x, 400, 200, 200);
        auto& image = o.add<zb::Image>();
        image.sprite = picture;
        // White as the tint leaves the picture's own colours unchanged, and is also what the panel
        // without a picture shows.
        image.color = {1, 1, 1, 1};
        image.fillMethod = zb::Image::FillMethod::Horizontal;
        image.setFillAmount(fill);
    };
    sprite("whole", 100, "test-halves", 1);
    // The fill ends at x = 500, the seam between the colours: 450 falls in the red half, and 550
    // would be blue if the rest were drawn.
    sprite("half", 400, "test-halves", 0.5f);
    // No picture was added under this name, which makes it the plain panel.
    sprite("plain", 700, "no-picture", 1);
    frames(2);
    auto shot = capture();
    ASSERT_TRUE(shot);
    // Allows each channel to be off by less than 40, so small differences in blending or filtering
    // pass.
    auto is = [&](float x, float y, int r, int g, int b) {
        auto p = pixel(*shot, {x, y});
        return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
    };
    EXPECT_TRUE(is(150, 500, 255, 0, 0));
    EXPECT_TRUE(is(250, 500, 0, 0, 255));
    EXPECT_TRUE(is(450, 500, 255, 0, 0)) << "the left half of the picture, not the whole squeezed";
    EXPECT_FALSE(is(550, 500, 0, 0, 255)) << "the uncovered half is not drawn";
    EXPECT_TRUE(is(800, 500, 255, 255, 255)) << "a sprite without a picture is a panel in its colour";
}

// The blocks stand 10 m from the target, one towards +x and one towards +z. On the map these must
// appear to the right and above, and the opposite sides are checked so that a mirrored map fails.
TEST_F(DesktopWindow, TheMinimapLooksDownOnItsTargetNorthUp) {
    auto& target = world_->create("Walker");
    target.transform().setPosition({30, 0, 30});
    auto block = [&](const char* name, zb::Vec3 at, zb::Colour c) {
        auto& o = world_->create(name);
        o.add<zb::Shape>(zb::Shape::Kind::Box, zb::Vec3{4, 2, 4}, c);
        o.transform().setPosition(at);
    };
    block("east", {40, 1, 30}, {1, 0, 0, 1});
    block("north", {30, 1, 40}, {0, 0, 1, 1});
    auto& canvas = world_->create("Hud");
    canvas.add<zb::Canvas>();
    auto& map = world_->create("map", &canvas);
    map.add<zb::UiRect>(800, 100, 220, 220);
    // This black background is what shows as the frame around the map's view.
    map.add<zb::Image>().color = {0, 0, 0, 1};
    auto& minimap = map.add<zb::Minimap>();
    minimap.followTarget = target;
    minimap.viewRadius = 20;
    frames(2);
    auto shot = capture();
    ASSERT_TRUE(shot);
    // The map's centre is 800 + 110 and 100 + 110. The view is 220 less 6 of frame on each side,
    // so its half width of 104 pixels stands for the radius of 20 m, and 10 m is 52 pixels: the
    // east block is sampled at x = 962.
    const float cx = 910, cy = 210, tenMetres = 10.0f / 20 * (220 - 12) / 2;
    auto c = pixel(*shot, {cx, cy});
    EXPECT_GT(c[0] + c[1] + c[2], 700) << "the target is the white dot in the middle";
    auto east = pixel(*shot, {cx + tenMetres, cy}), west = pixel(*shot, {cx - tenMetres, cy});
    EXPECT_GT(east[0], 150);
    EXPECT_LT(east[2], 80);
    EXPECT_LT(west[0], 150);
    auto north = pixel(*shot, {cx, cy - tenMetres}), south = pixel(*shot, {cx, cy + tenMetres});
    EXPECT_GT(north[2], 150);
    EXPECT_LT(north[0], 80);
    EXPECT_LT(south[2], 150);
    // The map's frame shows on every side of the view it holds.
    for (zb::Vec2 frame : {zb::Vec2{803, cy}, zb::Vec2{1017, cy}, zb::Vec2{cx, 103}, zb::Vec2{cx, 317}}) {
        // Each point lies 3 pixels in from an edge of the map, within the frame's 6.
        auto f = pixel(*shot, frame);
        EXPECT_LT(f[0] + f[1] + f[2], 30) << frame.x << ", " << frame.y;
    }
}

// One press and release must count once: a button acting on both would give 2.
TEST_F(DesktopWindow, MouseClickOnAButtonRunsItsOperation) {
    frames(2);
    clickCanvas({140, 160});
    EXPECT_EQ(world_->prefs().getInt("TestbedCount"), 1);
    clickCanvas({140, 260});  // hiddenButton is not shown: nothing
    // The count is read only after both misses, so either of them acting would show.
    clickCanvas({600, 400});
    EXPECT_EQ(world_->prefs().getInt("TestbedCount"), 1);
}

// W moves only the stick, while the left arrow moves both stick and steering, so the two are
// checked together and apart.
TEST_F(DesktopWindow, KeysDriveTheStickAndTheBusAndReachTheGame) {
    key(SDLK_w, true);
    frames(1);
    // The stick may hold no value, so this has to stop the test before the lines that dereference
    // it.
    ASSERT_TRUE(world_->input().stick());
    EXPECT_EQ(*world_->input().stick(), (zb::Vec2{0, 1}));
    EXPECT_EQ(world_->input().throttle(), 0) << "W is the joystick's, not the bus's";
    key(SDLK_LEFT, true);
    frames(1);
    // Both keys count in full: the stick is not scaled back to length 1.
    EXPECT_EQ(*world_->input().stick(), (zb::Vec2{-1, 1}));
    EXPECT_EQ(world_->input().steering(), -1);
    key(SDLK_w, false);
    key(SDLK_LEFT, false);
    frames(1);
    // Without keys the stick has no value at all, which is not the same as one resting at (0, 0).
    EXPECT_FALSE(world_->input().stick()) << "released with the keys";
    EXPECT_EQ(world_->input().steering(), 0);

    // Idle keys leave a stick set by someone else (a script) alone.
    world_->input().setStick(zb::Vec2{0.5f, 0});
    frames(2);
    // Two frames without a key held must not clear what setStick put there.
    EXPECT_TRUE(world_->input().stick());

    key(SDLK_ESCAPE, true);
    frames(1);
    EXPECT_TRUE(world_->input().pressed(zb::Key::Escape));
    key(SDLK_ESCAPE, false);
    frames(1);
    EXPECT_TRUE(world_->input().released(zb::Key::Escape));
}

// Counts the calls instead of setting a flag, so a test can tell whether each of two events got
// through.
struct BackgroundProbe : zb::Behaviour {
    int sent = 0;
    void onSentToBackground() override { ++sent; }
};

TEST_F(DesktopWindow, LosingFocusOrMinimisingSendsTheGameToTheBackground) {
    auto& probe = world_->create("probe").add<BackgroundProbe>();
    frames(1);
    // Both events are queued before a single frame handles them, so either one being ignored
    // leaves the count short.
    for (auto event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(app_->window());
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    frames(1);
    // At least 2, since the window may receive further events of this kind from the system.
    EXPECT_GE(probe.sent, 2);
}

// One size is narrower than the 1280 by 720 picture's shape and the other much wider, so the
// canvas has to be fitted both ways. Clicking and drawing are checked through the same
// canvasToWindow, and must agree with it.
TEST_F(DesktopWindow, AfterAResizeButtonsStayUnderThePointerWhereTheyAreDrawn) {
    for (auto [w, h] : {std::pair{900, 900}, std::pair{1600, 500}}) {
        SDL_SetWindowSize(app_->window(), w, h);
        frames(3);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(app_->window(), &ww, &wh);
        // The size is read back because a driver may ignore the request; the checks would then say
        // nothing about resizing.
        if (ww != w || wh != h) GTEST_SKIP() << "this video driver does not resize windows";

        // The world lives on through both sizes, so the count is compared with its value before
        // this click.
        int before = world_->prefs().getInt("TestbedCount");
        clickCanvas({140, 160});
        EXPECT_EQ(world_->prefs().getInt("TestbedCount"), before + 1) << w << "x" << h;

        // Where the pointer hit, the button's yellow is drawn (drawable = window size here).
        auto shot = capture();
        ASSERT_TRUE(shot);
        auto at = pixel(*shot, app_->canvasToWindow({140, 160}));
        EXPECT_GT(at[1], 150) << w << "x" << h;
        EXPECT_LT(at[2], 100) << w << "x" << h;
        auto outside = pixel(*shot, app_->canvasToWindow({140, 215}));  // below the button
        EXPECT_FALSE(outside[0] > 150 && outside[1] > 150 && outside[2] < 100) << w << "x" << h;
    }
}

// The ground as the season painter leaves it: green, then snow after N, in two captures.
TEST_F(DesktopWindow, TheTerrainDrawsInTwoSeasons) {
    auto& ground = world_->create("Terrain");
    // 60 cells of 2 m make 120 m, so this shift centres the ground on the origin.
    ground.transform().setPosition({-60, 0, -60});
    auto& terrain = ground.add<zb::Terrain>(60, 60, 2.0f);
    // There is one more grid line than cells, hence <= 60. The heights run from 0 to 0.2 m: at x =
    // 1, z = 2 the remainder of 13 by 11 is 2, giving 0.04.
    for (int z = 0; z <= 60; ++z)
        for (int x = 0; x <= 60; ++x) terrain.terrainData().setHeight(x, z, 0.02f * ((x * 7 + z * 3) % 11));
    world_->create("Painter").add<TerrainTextureChanger>().terrain = terrain;
    frames(3);
    auto green = capture();
    // The key is held for two frames and let go for two more, so the new season is painted and
    // drawn before the capture.
    key(SDLK_n, true);
    frames(2);
    key(SDLK_n, false);
    frames(2);
    auto snow = capture();
    ASSERT_TRUE(green && snow);
    int differ = 0, samples = 0, greener = 0, whiter = 0;
    // Samples only the lower part of the picture, where the ground is: 16 rows of 32 points, 512
    // in all, so each count below must exceed 256.
    for (int y = 400; y < 720; y += 20)
        for (int x = 0; x < 1280; x += 40) {
            auto a = pixel(*green, {float(x), float(y)}), b = pixel(*snow, {float(x), float(y)});
            ++samples;
            // The comparison adds 1 or 0: a point counts when its three channels together changed
            // by more than 60.
            differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
            greener += a[1] > a[0] + 30 && a[1] > a[2] + 30;
            whiter += b[0] > 170 && b[1] > 170 && b[2] > 170;
        }
    EXPECT_GT(differ, samples / 2) << "the two seasons look alike";
    EXPECT_GT(greener, samples / 2) << "the first season is not green";
    EXPECT_GT(whiter, samples / 2) << "the second season is not snow";
}

// A frame that would look like the one on screen is not drawn again (a still menu costs next to
// nothing), nor one whose objects moved by a fraction of a pixel since; whatever changes what it
// shows, or what the window holds, has the next one drawn.
TEST_F(DesktopWindow, DrawsAFrameOnlyWhenWhatItShowsChanged) {
    auto& box = world_->create("Box");
    box.add<zb::Shape>(zb::Shape::Kind::Box, zb::Vec3{1, 1, 1}, zb::Colour{0.9f, 0.1f, 0.1f, 1});
    auto& canvas = world_->create("Overlay");
    canvas.add<zb::Canvas>();
    auto& label = world_->create("label", &canvas);
    label.add<zb::UiRect>(100, 600, 400, 60);
    auto& text = label.add<zb::Text>();
    text.text = "Ready";
    // Lets the first drawing of the new objects pass before anything is counted.
    frames(2);
    // Runs the change, then four frames, and returns how many of them were shown. A result of 1
    // therefore says both that the change was drawn and that the frames after it were not.
    auto drawnAfter = [&](const std::function<void()>& change) {
        const long before = app_->framesShown();
        change();
        frames(4);
        return app_->framesShown() - before;
    };
    EXPECT_EQ(drawnAfter([] {}), 0) << "a still frame is drawn again";
    EXPECT_EQ(drawnAfter([&] { text.text = "Go"; }), 1) << "a new text";
    EXPECT_EQ(drawnAfter([&] { box.transform().setPosition({0, 0.5f, 0}); }), 1) << "a moved box";
    // Only 0.0001 away from the height just drawn.
    EXPECT_EQ(drawnAfter([&] { box.transform().setPosition({0, 0.5001f, 0}); }), 0) << "a move too small to see";
    // Each step is 0.001, and the 50 together lift the box by 0.05. The steps have to add up
    // against the last frame drawn: compared only with the frame before, each could be judged too
    // small and the box would never be seen to move.
    long drifting = 0;
    for (int step = 1; step <= 50; ++step)
        drifting += drawnAfter([&] { box.transform().setPosition({0, 0.5f + 0.001f * float(step), 0}); });
    EXPECT_GT(drifting, 0) << "a slow drift is never shown";
    EXPECT_LT(drifting, 50) << "each step of a slow drift is drawn";
    EXPECT_EQ(drawnAfter([&] { label.get<zb::UiRect>()->position.x = 120; }), 1) << "a moved label";
    // Nothing in the world changes here, yet the window no longer holds the last frame, so it has
    // to be drawn anew.
    EXPECT_EQ(drawnAfter([&] { app_->presentClear(); }), 1) << "the window drawn over";
    EXPECT_EQ(drawnAfter([&] {
                  SDL_Event e{};
                  e.type = SDL_WINDOWEVENT;
                  e.window.windowID = SDL_GetWindowID(app_->window());
                  // SDL sends this event when the window's contents need redrawing, again with the
                  // world unchanged.
                  e.window.event = SDL_WINDOWEVENT_EXPOSED;
                  SDL_PushEvent(&e);
              }),
              1)
        << "the window uncovered";
}

}  // namespace
