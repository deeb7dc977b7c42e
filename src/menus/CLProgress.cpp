/*
 * Stores the level to play next and keeps the highest unlocked level in step with it.
 */
#include "menus/CLProgress.hpp"

#include "menus/SavedKeys.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"

namespace {
const zb::Operations::Register<CLProgress> kOps{"CLProgress", {{"ResetData", &CLProgress::ResetData}}};
}

// Progress only moves forward here: replaying an earlier level never lowers "SavedQuest".
void CLProgress::updateLevel(const std::string& key, int currentLevel) {
    zb::Preferences& prefs = world().prefs();
    prefs.setInt(key, currentLevel + 1);
    int reached = prefs.getInt(key);
    // With "SavedQuest" at 5, finishing index 2 stores 3 under the key and leaves 5 alone.
    if (prefs.getInt(SavedKeys::SavedQuest) < reached) prefs.setInt(SavedKeys::SavedQuest, reached);
}

void CLProgress::ResetData() { world().prefs().setInt(SavedKeys::SavedQuest, 0); }
