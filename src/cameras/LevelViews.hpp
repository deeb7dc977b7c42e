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

    // Every frame, before the cameras move: notes where the riding views' base stands.
    void onFrame() override;
    // Before the follow camera's (it is made first): places, from what the frame noted, only
    // the views the camera can show now, the one in use and the one a switch goes to next; the
    // others keep their place until they can be seen.
    void onLateFrame() override;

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
    // This frame's set and the riding views' base, noted at its start; no set, none to place.
    int level_ = 0;
    bool hasBase_ = false;
    zb::Vec3 base_;
};
