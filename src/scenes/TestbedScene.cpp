/*
 * Builds a small scene with a ground, a camera, a counter text and two buttons, all driven by one
 * behaviour. Button taps go through named operations to that behaviour, which keeps the count in
 * the saved preferences and copies it to the text. Other operations write the device's state to
 * the log, send an analytics event, stop scaled time or quit. The log lines are the output a
 * script can read, so their wording is part of the contract.
 */
#include <string>
#include <utility>

#include "platform/core/Camera.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/Shape.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiKit.hpp"

namespace {

// The testbed's own behaviour: a few operations for the runner's tests, a counter that is
// saved and shown, a report of the device's state, the Space key, a pause and a quit.
class TestbedProbe : public zb::Behaviour {
public:
    // Set by the scene builder after the behaviour has been added; show() skips the text while
    // this is null.
    zb::Text* countText = nullptr;

    // Puts the count saved by an earlier run on screen before any tap.
    void onStart() override { show(); }
    void count() { setCount(world().prefs().getInt("TestbedCount") + 1); }
    // The preference is written first because show() reads the number back from there and not from
    // value.
    void setCount(int value) {
        world().prefs().setInt("TestbedCount", value);
        world().log().write("Testbed count " + std::to_string(value));
        show();
    }
    void ping() { world().analytics().send("Testbed Ping"); }
    // What the device around the game looks like, for scripts to check.
    void tellDevice() {
        auto& w = world();
        w.log().write("Testbed clock " + w.clock().now().format());
        w.log().write(std::string("Testbed net ") + (w.reachability().online() ? "on" : "off"));
        w.log().write("Testbed ads " + w.settings().get("ads"));
        // The stick has no value while nobody touches it, which is logged as released and not as a
        // position of 0 0.
        auto stick = w.input().stick();
        w.log().write(stick ? "Testbed stick " + std::to_string(stick->x) + " " + std::to_string(stick->y)
                            : "Testbed stick released");
        w.log().write("Testbed drive " + std::to_string(w.input().throttle()) + " " +
                      std::to_string(w.input().steering()));
    }
    void onFrame() override {
        const zb::Input& input = world().input();
        // Counts frames, not seconds: three frames with the key held and then its release log 3.
        // The exchange sets the counter back to 0, so the next press starts afresh.
        if (input.held(zb::Key::Space)) ++spaceFrames_;
        if (input.released(zb::Key::Space))
            world().log().write("Testbed Space held " + std::to_string(std::exchange(spaceFrames_, 0)) + " frames");
    }
    void pause() { world().setTimeScale(0); }
    void quit() { world().system().quit(); }

private:
    int spaceFrames_ = 0;
    void show() {
        if (countText) countText->text = std::to_string(world().prefs().getInt("TestbedCount"));
    }
};

const zb::Operations::Register<TestbedProbe> kProbeOps{"TestbedProbe",
                                                        {{"count", &TestbedProbe::count},
                                                         {"setCount", &TestbedProbe::setCount},
                                                         {"ping", &TestbedProbe::ping},
                                                         {"tellDevice", &TestbedProbe::tellDevice},
                                                         {"pause", &TestbedProbe::pause},
                                                         {"quit", &TestbedProbe::quit}}};

// A tiny scene for trying the runner and the front-end without the game.
void buildTestbed(zb::World& world) {
    auto& ground = world.create("Ground");
    ground.add<zb::Shape>(zb::Shape::Kind::Plane, zb::Vec3{20, 0, 20}, zb::Colour{0.3f, 0.6f, 0.3f, 1});
    auto& cam = world.create("MainCamera");
    cam.add<zb::Camera>();
    cam.transform().setPosition({0, 3, -8});
    // From 3 up and 8 back, this tilts the view about 21 degrees down to the middle of the ground.
    cam.transform().lookAt({0, 0, 0});

    auto& canvas = world.create("TestbedCanvas");
    canvas.add<zb::Canvas>();
    auto& probe = world.create("TestbedProbe", &canvas).add<TestbedProbe>();

    probe.countText = &zb::uikit::element(canvas, "countText", {40, 40, 200, 60}).add<zb::Text>();

    auto& button = zb::uikit::image(canvas, "countButton", {40, 120, 200, 80}, {0.9f, 0.8f, 0.2f, 1}).object();
    button.add<zb::Button>().addListener(zb::Operations::bind(probe, "count"));

    // Bound to the same operation as the visible button but hidden, so a script can try a tap on
    // something that is not shown.
    auto& hidden = zb::uikit::element(canvas, "hiddenButton", {40, 220, 200, 80});
    hidden.add<zb::Button>().addListener(zb::Operations::bind(probe, "count"));
    hidden.setShown(false);
}

const zb::Scenes::Registrar kTestbed{"Testbed", buildTestbed};

}  // namespace
