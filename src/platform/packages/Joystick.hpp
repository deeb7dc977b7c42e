#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Behaviour.hpp"
#include "platform/core/KeptChild.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/math/Vec2.hpp"

namespace zb {

class Image;
class UiRect;

// The on-screen touch joystick ("Move_Turn_Joystick"): while activated, the stick's axes move
// the figure bound to them (vertical: forward along its facing; horizontal: turn), and stick
// moved / released events go to listeners with the stick's name and axes. A picture on its
// object is drawn only while it is activated. A finger pressed on its rectangle drags the stick
// (zoneRadius canvas units from the centre is full deflection); otherwise the axes come from the
// input's stick (keys, gamepad, scripts). A child "knob" with a rectangle follows the axes.
// The figure stops short of solid colliders in its way, from knee to chest height.
class Joystick : public Behaviour {
public:
    std::string stickName = "Move_Turn_Joystick";
    bool activated = true;
    float touchSize = 40;
    float zoneRadius = 120;
    float moveSpeed = 2.5f;   // units per second at full deflection
    float turnSpeed = 120;    // degrees per second at full deflection
    Ref<SceneObject> horizontalTarget;  // the figure the horizontal axis turns
    Ref<SceneObject> verticalTarget;    // the figure the vertical axis moves

    using MoveListener = std::function<void(const std::string& stick, Vec2 axes)>;
    using ReleaseListener = std::function<void(const std::string& stick)>;
    // Each returns the listener's number, which unsubscribes it; an unsubscribed listener is not
    // called again, not even later in the event that unsubscribed it.
    int onMove(MoveListener l);
    int onRelease(ReleaseListener l);
    void unsubscribe(int listener);

    // Binds both axes to one figure.
    void bind(SceneObject& figure) { horizontalTarget = figure; verticalTarget = figure; }
    Vec2 axes() const { return axes_; }

    void onFrame() override;

private:
    std::optional<Vec2> fingerAxes();
    void placeKnob(SceneObject* knob);
    void walk(SceneObject& figure, float distance);
    static constexpr float kChestHeight = 0.9f;  // above the figure's origin at its feet
    static constexpr float kKneeHeight = 0.3f;
    static constexpr float kBodyRadius = 0.35f;   // kept clear of walls
    Vec2 axes_{};
    KeptChild knob_{"knob"};
    // Its picture and rectangle, asked for every frame and kept (see own()).
    template <class T>
    T* own(Ref<T>& kept) const;
    Ref<Image> picture_;
    Ref<UiRect> zone_;
    bool held_ = false;
    bool dragging_ = false;
    template <class Listener>
    struct Subscribed {
        int number;
        Listener listener;
    };
    template <class Listener, class... Args>
    static void notify(std::vector<Subscribed<Listener>>& list, const Args&... args);
    int lastNumber_ = 0;
    std::vector<Subscribed<MoveListener>> moveListeners_;
    std::vector<Subscribed<ReleaseListener>> releaseListeners_;
};

}  // namespace zb
