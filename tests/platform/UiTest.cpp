/*
 * Exercises the UI of a world: which object receives a tap, how the draw list is ordered and
 * faded, how buttons react to pointer and key, and how images and textures handle odd input. Most
 * tests share a fixture with one canvas and a HUD button, and lay further elements over it. Taps
 * through w.ui() act at once and return whether a button took them, while pointer and key events
 * are queued and take effect when w.frame() runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Encodes the test pictures; static, so that it cannot clash with a PNG writer in the engine.
// Its unused writers are reported at the end of the file, hence no pop for that warning.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonKey.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PanelOpacity.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Texture.hpp"
#include "platform/ui/UiRect.hpp"

using namespace zb;

namespace {

struct Box {
    float x, y, w, h;
};

// A canvas with a HUD button; each test lays what it needs over it.
struct UiFixture : ::testing::Test {
    // Members are initialised in declaration order, and that order matters: the canvas object
    // needs the world, and the HUD button needs the canvas object as its default parent and
    // hudClicks for its listener.
    World w;
    SceneObject& canvasObj = w.create("Canvas");
    Canvas& canvas = canvasObj.add<Canvas>();
    int hudClicks = 0;
    SceneObject& hud = addButton("hud", {100, 100, 200, 80}, hudClicks);

    SceneObject& addElement(const std::string& name, Box r, SceneObject* parent = nullptr) {
        SceneObject& o = w.create(name, parent ? parent : &canvasObj);
        o.add<UiRect>(r.x, r.y, r.w, r.h);
        return o;
    }
    SceneObject& addButton(const std::string& name, Box rect, int& clicks, SceneObject* parent = nullptr) {
        SceneObject& o = addElement(name, rect, parent);
        o.add<Image>();
        // The listener holds a reference to the caller's counter, so the counter must stay alive
        // for as long as the button can be clicked.
        o.add<Button>().addListener([&clicks] { ++clicks; });
        return o;
    }
    // Only queues the event; a test must run a frame before looking for its effect.
    void pointer(Vec2 p, bool down) { w.input().queuePointer(p, down); }
};

// Inside the HUD button, which spans 100 to 300 across and 100 to 180 down.
const Vec2 kOnHud{150, 120};

TEST_F(UiFixture, TopmostButtonGetsTheTap) {
    int overClicks = 0;
    addButton("over", {120, 110, 50, 50}, overClicks);
    EXPECT_TRUE(w.ui().tap(kOnHud));
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(hudClicks, 0);
    EXPECT_TRUE(w.ui().tap({250, 170}));  // outside the small one
    EXPECT_EQ(hudClicks, 1);
    EXPECT_FALSE(w.ui().tap({900, 600}));  // nothing there
}

TEST_F(UiFixture, HigherSortOrderCanvasIsOnTopWhateverItsCreationOrder) {
    // The other canvas is created later and its button covers the whole area, so only the sort
    // order, 5 against 1, can put the HUD button on top.
    canvas.sortOrder = 5;
    SceneObject& low = w.create("LowCanvas");
    low.add<Canvas>().sortOrder = 1;
    int lowClicks = 0;
    addButton("lowButton", {0, 0, 1280, 720}, lowClicks, &low);
    EXPECT_TRUE(w.ui().tap(kOnHud));
    EXPECT_EQ(hudClicks, 1);
    EXPECT_EQ(lowClicks, 0);
}

TEST_F(UiFixture, CoveringPanelImageBlocksTaps) {
    // An Image without a Button still takes the tap, so tap() finds no button to click and returns
    // false instead of reaching the HUD button beneath.
    addElement("panel", {0, 0, 1280, 720}).add<Image>();
    EXPECT_FALSE(w.ui().tap(kOnHud));
    EXPECT_EQ(hudClicks, 0);
}

TEST_F(UiFixture, RawImageBlocksOnlyAsRaycastTargetAndTextNever) {
    auto& raw = addElement("raw", {0, 0, 1280, 720}).add<RawImage>();
    // Created last, the label lies above both the raw image and the button, so the successful tap
    // at the end also shows that text lets taps through.
    addElement("label", {0, 0, 1280, 720}).add<Text>().text = "hello";
    raw.takesTaps = true;
    EXPECT_FALSE(w.ui().tap(kOnHud));
    raw.takesTaps = false;
    EXPECT_TRUE(w.ui().tap(kOnHud));
    EXPECT_EQ(hudClicks, 1);
}

TEST_F(UiFixture, ImageChildOfAButtonTapsThatButton) {
    // The icon has no Button of its own, so the click counted below must have been passed up to
    // its parent.
    addElement("icon", {140, 110, 20, 20}, &hud).add<Image>();
    EXPECT_TRUE(w.ui().tapObject(*w.find("icon")));
    EXPECT_EQ(hudClicks, 1);
}

TEST_F(UiFixture, NotInteractableButtonSwallowsTheTap) {
    int underClicks = 0;
    SceneObject& under = addButton("under", {100, 100, 200, 80}, underClicks);
    // created after hud: drawn on top of it
    under.get<Button>()->interactable = false;
    EXPECT_FALSE(w.ui().tap(kOnHud));
    // The sum covers both failures at once: the disabled button being clicked, and the tap falling
    // through to the HUD button below it.
    EXPECT_EQ(underClicks + hudClicks, 0);
    EXPECT_FALSE(w.ui().tapObject(under));
}

TEST_F(UiFixture, HiddenOrDisabledCanvasAndHiddenObjectsTakeNothing) {
    struct Case {
        const char* what;
        // Each case pairs a way to take the button out of play with the step that undoes it, since
        // all the cases run on the same fixture.
        std::function<void(UiFixture&)> off, on;
    };
    const Case cases[] = {
        {"canvas disabled", [](UiFixture& f) { f.canvas.setEnabled(false); },
         [](UiFixture& f) { f.canvas.setEnabled(true); }},
        {"canvas object hidden", [](UiFixture& f) { f.canvasObj.setShown(false); },
         [](UiFixture& f) { f.canvasObj.setShown(true); }},
        {"button object hidden", [](UiFixture& f) { f.hud.setShown(false); },
         [](UiFixture& f) { f.hud.setShown(true); }},
        {"button disabled", [](UiFixture& f) { f.hud.get<Button>()->setEnabled(false); f.hud.get<Image>()->setEnabled(false); },
         [](UiFixture& f) { f.hud.get<Button>()->setEnabled(true); f.hud.get<Image>()->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.off(*this);
        EXPECT_FALSE(w.ui().tap(kOnHud));
        // tapObject is given the object rather than a point, so this checks that it also respects
        // hidden and disabled state.
        EXPECT_FALSE(w.ui().tapObject(hud));
        EXPECT_EQ(hudClicks, 0);
        c.on(*this);
        // Shows that the undo step worked; otherwise the next case would pass merely because the
        // button was still out of play.
        EXPECT_TRUE(w.ui().tap(kOnHud));
        hudClicks = 0;
    }
}

TEST_F(UiFixture, DrawListOrderAndOpacityProduct) {
    SceneObject& panel = addElement("panel", {0, 0, 400, 400});
    panel.add<PanelOpacity>().alpha = 0.5f;
    SceneObject& group = w.create("group", &panel);  // no rect: not drawn, but its opacity counts
    group.add<PanelOpacity>().alpha = 0.4f;
    SceneObject& leaf = addElement("leaf", {0, 0, 10, 10}, &group);
    leaf.add<Text>();
    // Opacity on the canvas object multiplies into everything under it: the HUD button gets 0.5,
    // the panel 0.5 × 0.5 = 0.25, and the leaf 0.5 × 0.5 × 0.4 = 0.1.
    canvasObj.add<PanelOpacity>().alpha = 0.5f;

    auto list = w.ui().drawList();
    // Parents come before their children and siblings in creation order; the group has no rect, so
    // it adds no entry.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].object, &hud);
    EXPECT_EQ(list[1].object, &panel);
    EXPECT_EQ(list[2].object, &leaf);
    EXPECT_FLOAT_EQ(list[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(list[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(list[2].alpha, 0.1f);
    EXPECT_NE(list[2].text, nullptr);
    EXPECT_NE(list[0].button, nullptr);
}

// The parking light: its animator's "blink" flag pulses it; the animator switched off holds it.
TEST_F(UiFixture, AnImageBlinksWhileItsAnimatorRunsWithBlinkUp) {
    SceneObject& light = addElement("light", {0, 0, 50, 20});
    light.add<Image>();
    auto& blinking = light.add<Animator>();
    blinking.setBool("blink", true);
    // The light was created after the HUD button, so it is the last entry in the draw list.
    auto alpha = [&] { return w.ui().drawList().back().alpha; };
    float lowest = 1, highest = 0;
    // Sixty frames of 1/60 s make one second, within which the pulse must come near both its ends.
    for (int i = 0; i < 60; ++i) {
        w.frame(1.0f / 60);
        lowest = std::min(lowest, alpha());
        highest = std::max(highest, alpha());
    }
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.95f);
    blinking.setEnabled(false);
    w.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(alpha(), 1);
}

TEST(UiImage, FillAmountIsClampedAndNaNIsEmpty) {
    World w;
    auto& image = w.create("bar").add<Image>();
    // NaN needs its own case because every ordered comparison with it is false, so an ordinary
    // clamp would let it through.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-2, 0}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0},
                                             {std::numeric_limits<float>::infinity(), 1}};
    for (auto [in, out] : cases) {
        image.setFillAmount(in);
        EXPECT_FLOAT_EQ(image.fillAmount(), out) << in;
    }
}

TEST(UiTexture, DecodesPngToRgbaAndRefusesGarbage) {
    const uint8_t rgb[] = {255, 0, 0, 0, 0, 255};  // 2 × 1: red, blue
    std::string png;
    // The trailing arguments are width 2, height 1, 3 channels and a row stride of 6 bytes, which
    // is 2 pixels × 3 bytes.
    stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
                           &png, 2, 1, 3, rgb, 6);
    auto t = Texture::decode(png);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->height, 1);
    // The source has no alpha channel, so decoding must add 255 after each pixel's three bytes.
    EXPECT_EQ(t->rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    // Twenty bytes keep the 8-byte PNG signature but end inside the header chunk, just after the
    // width, so a check of the signature alone would not refuse it.
    for (const std::string& bad : {std::string(), std::string("<html>not found</html>"), png.substr(0, 20)})
        EXPECT_EQ(Texture::decode(bad), nullptr);
}

TEST_F(UiFixture, PointerPressAndReleaseOverTheSameButtonClicks) {
    pointer(kOnHud, true);
    w.frame(1 / 60.f);
    EXPECT_TRUE(hud.get<Button>()->pressed());
    EXPECT_EQ(hudClicks, 0);
    // A different point from the press but still on the same button, so a small slide of the
    // finger keeps the click.
    pointer({160, 130}, false);
    w.frame(1 / 60.f);
    EXPECT_EQ(hudClicks, 1);
    EXPECT_FALSE(hud.get<Button>()->pressed());

    pointer(kOnHud, true);  // a tap within one frame
    pointer(kOnHud, false);
    w.frame(1 / 60.f);
    EXPECT_EQ(hudClicks, 2);
}

TEST_F(UiFixture, ReleaseElsewhereDoesNotClick) {
    int otherClicks = 0;
    addButton("other", {600, 100, 100, 100}, otherClicks);
    pointer(kOnHud, true);
    w.frame(1 / 60.f);
    pointer({650, 150}, false);  // slid off onto another button
    w.frame(1 / 60.f);
    // Neither button may count a click: the first was pressed but not released on, the second
    // released on but never pressed.
    EXPECT_EQ(hudClicks + otherClicks, 0);
    EXPECT_FALSE(hud.get<Button>()->pressed());
}

// A held button tells its press and its release: the release comes when the finger lifts, even
// off the button; a button that refuses taps tells neither.
TEST_F(UiFixture, HeldButtonTellsPressAndReleaseWhereverTheFingerLifts) {
    std::vector<std::string> heard;
    Button& b = *hud.get<Button>();
    b.addPressListener([&] { heard.push_back("press"); });
    b.addReleaseListener([&] { heard.push_back("release"); });
    pointer(kOnHud, true);
    w.frame(1 / 60.f);
    EXPECT_EQ(heard, std::vector<std::string>{"press"});
    // No element lies at this point, so the release reaches the button because it was the one
    // pressed, not because it is under the finger.
    pointer({650, 500}, false);
    w.frame(1 / 60.f);
    EXPECT_EQ(heard, (std::vector<std::string>{"press", "release"}));

    b.interactable = false;
    pointer(kOnHud, true);
    w.frame(1 / 60.f);
    pointer(kOnHud, false);
    w.frame(1 / 60.f);
    // Still the two entries from the first press and release.
    EXPECT_EQ(heard.size(), 2u);
}

// A key works a button as a finger does, only while the button is on screen; hiding it under
// the held key lets it go.
TEST_F(UiFixture, KeyHoldsAndTapsItsButton) {
    std::vector<std::string> heard;
    Button& b = *hud.get<Button>();
    b.addPressListener([&] { heard.push_back("press"); });
    b.addReleaseListener([&] { heard.push_back("release"); });
    hud.add<ButtonKey>(Key::Shift);
    w.input().queueKey(Key::Shift, true);
    w.frame(1 / 60.f);
    EXPECT_TRUE(b.pressed());
    w.input().queueKey(Key::Shift, false);
    w.frame(1 / 60.f);
    EXPECT_EQ(heard, (std::vector<std::string>{"press", "release"}));
    // Letting the key go clicks the button, just as lifting a finger over it does.
    EXPECT_EQ(hudClicks, 1);

    w.input().queueKey(Key::Shift, true);
    w.frame(1 / 60.f);
    hud.setShown(false);
    // Checked before another frame runs: hiding the button releases it at once.
    EXPECT_FALSE(b.pressed());
    w.input().queueKey(Key::Shift, false);
    w.frame(1 / 60.f);
    w.input().queueKey(Key::Shift, true);
    w.frame(1 / 60.f);
    // Two entries come from the first press and release, and two from the second press and the
    // release caused by hiding. The key events sent while the button was hidden add none.
    EXPECT_EQ(heard.size(), 4u);
    // A release caused by hiding is told to the listeners but does not count as a click.
    EXPECT_EQ(hudClicks, 1);
}

TEST(UiButton, ClickRunsListenersOnlyWhenInteractableAndLive) {
    World w;
    SceneObject& o = w.create("b");
    auto& b = o.add<Button>();
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    // Placed between two counting listeners, so the total of 2 shows that the one after it still
    // ran.
    b.addListener([&] { throw std::runtime_error("broken listener"); });
    b.addListener([&] { ++clicks; });
    EXPECT_TRUE(b.click());
    EXPECT_EQ(clicks, 2);  // a failing listener is logged, the others still run
    b.interactable = false;
    EXPECT_FALSE(b.click());
    b.interactable = true;
    o.setShown(false);
    EXPECT_FALSE(b.click());
    EXPECT_EQ(clicks, 2);
}

}  // namespace
