/*
 * Hands a prepared subject and invitation to Android's send action. onCreate builds both texts
 * once, and shareText packs them into an intent and starts it from the current activity.
 */
#include "menus/sharetext.hpp"

#include "ads/ids.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Links.hpp"

namespace {
const zb::Operations::Register<sharetext> kOps{"sharetext", {{"shareText", &sharetext::shareText}}};
}

void sharetext::onCreate() {
    subject = ids::GAME_FULLNAME;
    body = std::string("PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK ") + zb::links::kStoreAppPage +
           ids::PACKAGE_NAME;
}

void sharetext::shareText() {
    using Bridge = zb::AndroidBridge;
    Bridge& android = world().android();
    Bridge::ObjectRef intent = android.newObject(Bridge::kIntentClass);
    // The action, type and both extras have to be set before startActivity, which acts on the
    // intent as it then stands.
    android.call(intent, "setAction", {android.staticField(Bridge::kIntentClass, "ACTION_SEND")});
    android.call(intent, "setType", {std::string("text/plain")});
    android.call(intent, "putExtra", {android.staticField(Bridge::kIntentClass, "EXTRA_SUBJECT"), subject});
    android.call(intent, "putExtra", {android.staticField(Bridge::kIntentClass, "EXTRA_TEXT"), body});
    Bridge::Argument activity = android.staticField(Bridge::kHostClass, "currentActivity");
    // get_if yields null when the field held something other than an object, and a null reference
    // is then passed on as the call's target.
    const Bridge::ObjectRef* current = std::get_if<Bridge::ObjectRef>(&activity);
    android.call(current ? *current : nullptr, "startActivity", {intent});
}
