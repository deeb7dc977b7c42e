// The runner's walk-to and drive-to: a player's hand on the stick or the driving controls,
// heading for what the script names as a player heads for what the screen shows.
#include <cmath>
#include <cstdio>

#include "platform/core/World.hpp"
#include "platform/headless/ScriptRunner.hpp"
#include "platform/headless/Steering.hpp"
#include "platform/packages/Joystick.hpp"
#include "platform/packages/VehicleDriving.hpp"

namespace zb {

namespace {

constexpr float kWalkReach = 0.35f;   // metres from a point that count as on it, on foot
constexpr float kDriveReach = 4;      // and at the wheel: a point under the 8 m bus
constexpr float kStandingSpeed = 0.2f;
constexpr double kBrakeSeconds = 6;

// A point of the route: done once reached, destroyed, or hidden after it was seen.
struct Point {
    std::string path;
    Ref<SceneObject> object;
    bool seen = false;
};

std::string where(Vec3 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.z);
    return text;
}

}  // namespace

void ScriptRunner::steer(const script::Steer& s) {
    const char* command = s.driving ? "drive-to" : "walk-to";
    std::vector<Point> route;
    for (const std::string& path : s.points) {
        SceneObject* o = world_.find(path);
        if (!o) throw Failure{1, std::string(command) + ": no object " + path + " in the scene"};
        route.push_back({path, *o, false});
    }
    auto figure = [&]() -> SceneObject* {
        if (s.driving) return VehicleDriving::active() ? &VehicleDriving::active()->object() : nullptr;
        Joystick* stick = world_.findComponent<Joystick>();
        return stick ? stick->verticalTarget.get() : nullptr;
    };
    auto release = [&] {
        if (s.driving) world_.input().setDrive(0, 0);
        else world_.input().setStick(std::nullopt);
    };
    const double end = world_.time().realTime + s.timeout;
    size_t next = 0;
    // A player lets go once the game stands still: a result panel, or the pause.
    while (next < route.size() && world_.time().timeScale > 0) {
        Point& p = route[next];
        SceneObject* body = figure();
        SceneObject* target = p.object.get();
        if (target && target->shownInHierarchy()) p.seen = true;
        const float reach = s.driving ? kDriveReach : kWalkReach;
        if (!target || (p.seen && !target->shownInHierarchy()) ||
            (body && steering::groundDistance(body->transform().position(), target->transform().position()) < reach)) {
            ++next;
            continue;
        }
        if (world_.time().realTime >= end) {
            release();
            throw Failure{1, std::string(command) + " " + p.path + ": not reached within " +
                                 std::to_string(static_cast<int>(s.timeout)) + " s (" +
                                 (body ? "the figure is at " + where(body->transform().position()) : "nothing to steer") +
                                 ", " + p.path + " at " + where(target->transform().position()) + ")"};
        }
        if (body && s.driving) {
            auto pedals = steering::pedalsToward(body->transform(), VehicleDriving::active()->forwardSpeed(),
                                                 target->transform().position(), next + 1 == route.size());
            world_.input().setDrive(pedals.throttle, pedals.steering);
        } else if (body) {
            world_.input().setStick(steering::stickToward(body->transform(), target->transform().position()));
        }
        if (!frame()) break;
    }
    release();
    if (!s.driving) return;
    // At the last point the driver stands on the brake until the bus stands.
    const double stop = world_.time().realTime + kBrakeSeconds;
    while (VehicleDriving* bus = VehicleDriving::active()) {
        if (world_.time().timeScale == 0) break;
        if (std::abs(bus->forwardSpeed()) < kStandingSpeed || world_.time().realTime >= stop) break;
        auto pedals = steering::brake(bus->forwardSpeed());
        world_.input().setDrive(pedals.throttle, pedals.steering);
        if (!frame()) break;
    }
    release();
}

}  // namespace zb
