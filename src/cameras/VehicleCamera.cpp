#include "cameras/VehicleCamera.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Angles.hpp"

namespace {
const zb::Operations::Register<VehicleCamera> kOps{"VehicleCamera",
                                                   {{"CamSwitch", &VehicleCamera::CamSwitch},
                                                    {"ManViewSet", &VehicleCamera::ManViewSet},
                                                    {"CarViewSet", &VehicleCamera::CarViewSet}}};

// How fast a fixed view's rotation is closed in, per second of frame time.
constexpr float kViewTurnRate = 5;
// How far the following camera keeps off a wall between it and its target.
constexpr float kWallMargin = 0.3f;
constexpr float kSightHalfWidth = 0.25f;
}  // namespace

void VehicleCamera::onLateFrame() {
    if (world().input().pressed(zb::Key::C)) CamSwitch();
    if (Switch != 0) {
        showFixedView();
        return;
    }
    follow();
}

void VehicleCamera::CamSwitch() {
    ++Switch;
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void VehicleCamera::ManViewSet() { setFraming(0.3f, 2.75f, 1.7f, 18.18f); }

void VehicleCamera::CarViewSet() { setFraming(0.3f, 7.13f, 0.97f, 25); }

float VehicleCamera::AdjustLineOfSight(zb::Vec3 target, zb::Vec3 direction) {
    if (lineOfSightMask == 0) return distance;
    auto hit = world().physics().raycast(target, direction, distance, lineOfSightMask);
    return hit ? hit->distance : distance;
}

void VehicleCamera::setFraming(float smoothTime, float dist, float h, float pitch) {
    smooth = smoothTime;
    distance = dist;
    height = h;
    Angle = pitch;
}

// A value set from outside beyond the list leaves the camera as it is.
void VehicleCamera::showFixedView() {
    if (Switch < 1 || Switch > static_cast<int>(cameraSwitchView.size())) return;
    zb::SceneObject* view = cameraSwitchView[Switch - 1].get();
    if (!view) return;
    zb::Transform& cam = transform();
    cam.setPosition(view->transform().position());
    float t = kViewTurnRate * world().time().deltaTime;
    cam.setRotation(zb::Quat::nlerp(cam.rotation(), view->transform().rotation(), t));
}

void VehicleCamera::follow() {
    zb::SceneObject* followed = target.get();
    if (!followed) return;
    zb::Transform& cam = transform();
    float dt = world().time().deltaTime;
    auto yawOf = [](zb::Quat q) { return q.yaw(); };
    float yaw = zb::dampAngle(cameraYaw_.of(cam.rotation(), yawOf), targetYaw_.of(followed->transform().rotation(), yawOf),
                              yVelocity, smooth, dt);
    cam.setRotation(turn_.of(zb::Vec3{Angle, yaw, 0}, [](zb::Vec3 angles) { return zb::Quat::euler(angles); }));
    zb::Vec3 back = cam.rotation() * zb::Vec3{0, 0, -1};
    zb::Vec3 pivot = followed->transform().position() + zb::Vec3{0, height, 0};
    float reach = sightReach(pivot, cam.right(), back);
    if (reach < distance) reach = std::max(0.0f, reach - kWallMargin);
    cam.setPosition(pivot + back * reach);
}

// The sight is checked at the middle and at both sides of the picture's near edge, and the camera
// stands off the first wall: on or beside one, its near plane would cut into it. The three rays
// are cast together.
float VehicleCamera::sightReach(zb::Vec3 pivot, zb::Vec3 right, zb::Vec3 back) {
    if (lineOfSightMask == 0) return distance;
    const zb::Vec3 from[] = {pivot, pivot + right * -kSightHalfWidth, pivot + right * kSightHalfWidth};
    std::optional<zb::RayHit> hits[std::size(from)];
    world().physics().raycasts(from, back, distance, lineOfSightMask, hits);
    float reach = distance;
    for (const auto& hit : hits)
        if (hit) reach = std::min(reach, hit->distance);
    return reach;
}
