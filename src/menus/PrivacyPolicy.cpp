/*
 * Shows the policy until it is accepted, then hands over to the loading canvas; a stored
 * acceptance passes the gate at creation.
 */
#include "menus/PrivacyPolicy.hpp"

#include "menus/SavedKeys.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"

namespace {
const zb::Operations::Register<PrivacyPolicy> kOps{
    "PrivacyPolicy", {{"AcceptPolicy", &PrivacyPolicy::AcceptPolicy}, {"Exit", &PrivacyPolicy::Exit}}};
}

void PrivacyPolicy::onCreate() {
    if (world().prefs().getInt(SavedKeys::PrivacyPolicy) == 1) passGate();
}

void PrivacyPolicy::onFrame() {
    if (world().input().held(zb::Key::Escape)) Exit();
}

void PrivacyPolicy::AcceptPolicy() {
    // Saved before the gate opens, so onCreate finds the 1 and skips the policy next time.
    world().prefs().setInt(SavedKeys::PrivacyPolicy, 1);
    passGate();
}

void PrivacyPolicy::Exit() { world().system().quit(); }

void PrivacyPolicy::passGate() {
    if (zb::SceneObject* loading = LoadingCanvas.get()) loading->setShown(true);
    object().setShown(false);
}
