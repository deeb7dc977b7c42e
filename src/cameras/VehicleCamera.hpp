#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/math/Quat.hpp"
#include "platform/math/Vec3.hpp"

// The follow camera on the main camera object: behind its target at a fixed pitch, pulled in
// when scenery blocks the line of sight, or at one of the authored fixed views.
class VehicleCamera : public zb::Behaviour {
public:
    zb::Ref<zb::SceneObject> target;
    float smooth = 0.3f;
    float distance = 6;
    float height = 2;
    float Angle = 20;
    std::vector<zb::Ref<zb::SceneObject>> cameraSwitchView;
    uint32_t lineOfSightMask = 0;
    std::string GUISkin;
    float yVelocity = 0;
    float xVelocity = 0;
    int Switch = 0;

    void onLateFrame() override;
    void CamSwitch();
    void ManViewSet();
    void CarViewSet();
    // How far from `target` along the unit `direction` the camera may stand: up to the first
    // collider on `lineOfSightMask`, at most `distance`.
    float AdjustLineOfSight(zb::Vec3 target, zb::Vec3 direction);

private:
    // What a function made of the last value it was given, kept while the value stays the same
    // to the bit: a target at rest and a settled camera turn no more, so their yaws and the
    // camera's rotation are mostly worked out already.
    template <class From, class To>
    struct Kept {
        From from{};
        To made{};
        bool known = false;
        template <class Make>
        To of(const From& value, Make&& make) {
            if (!known || std::memcmp(&value, &from, sizeof value) != 0) {
                from = value;
                made = make(value);
                known = true;
            }
            return made;
        }
    };

    void setFraming(float smoothTime, float dist, float h, float pitch);
    void showFixedView();
    void follow();
    float sightReach(zb::Vec3 pivot, zb::Vec3 right, zb::Vec3 back);

    Kept<zb::Quat, float> cameraYaw_, targetYaw_;
    Kept<zb::Vec3, zb::Quat> turn_;
};
