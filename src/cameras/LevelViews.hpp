#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/math/Vec3.hpp"

class GameManager;

// Puts the follow camera's three fixed views where the level being played happens: still views
// of the room or the yard on foot, and views that ride with what the camera follows at the
// wheel (the stops' view frames the bus and the kerb wherever the bus stands).
class LevelViews : public zb::Behaviour {
public:
    struct View {
        zb::Vec3 at, lookAt;
        bool rides = false;  // both relative to the follow camera's target, in world axes
    };
    using Set = std::array<View, 3>;

    zb::Ref<GameManager> GM;
    std::vector<Set> byLevel;  // element Level - 1

    // Every frame, before the cameras move: a riding view follows the figure or the bus.
    void onFrame() override;

private:
    // What a view was last put at, to leave it be while neither it nor its place changed.
    struct Aimed {
        const zb::SceneObject* view = nullptr;
        View as;
        zb::Vec3 base;
        uint64_t revision = 0;  // the view's transform's, once placed
    };
    void aim(zb::SceneObject& view, const View& as, zb::Vec3 base, Aimed& last);
    std::array<Aimed, std::tuple_size_v<Set>> aimed_;  // one a view of the set
};
