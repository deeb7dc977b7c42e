#pragma once

namespace zb {

class World;

// The save file's notice as a player sees it in a window: a panel over every game canvas and ad,
// kept across scene loads, that goes when its "OK" is tapped. The terminal gets the log line.
class SaveNotice {
public:
    static constexpr const char* kName = "saveNotice";
    static constexpr int kOrder = 1010;

    // Shows the preferences' notice once, if they have one.
    static void showIfAny(World& world);
};

}  // namespace zb
