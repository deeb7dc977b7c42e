/*
 * Imitates the few Android classes that sharing a text needs. A caller makes an intent with
 * newObject, fills it through call using names from staticField, and passes it to startActivity on
 * the host object, which checks it and hands subject and text to the trace and share_. Requests
 * outside this sequence end in refuse, with an empty reference where a result is due.
 */
#include "platform/services/AndroidBridge.hpp"

namespace zb {

namespace {

constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kPlainText = "text/plain";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr const char* kExtraText = "android.intent.extra.TEXT";

// The values are the same constants startActivity tests and reads by, so an intent filled from
// these fields matches there.
const std::map<std::string, std::string>& intentStrings() {
    static const std::map<std::string, std::string> fields{
        {"ACTION_SEND", kActionSend}, {"EXTRA_SUBJECT", kExtraSubject}, {"EXTRA_TEXT", kExtraText}};
    return fields;
}

// Null means either too few arguments or one that is not a string. The pointer is into args and
// lasts only as long as they do.
const std::string* stringAt(const std::vector<AndroidBridge::Argument>& args, size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

}  // namespace

AndroidBridge::ObjectRef AndroidBridge::newObject(const std::string& className) {
    if (className == kIntentClass) return std::make_shared<Object>(Object{className, {}, {}, {}});
    refuse("no class " + className);
    return nullptr;
}

AndroidBridge::Argument AndroidBridge::staticField(const std::string& className, const std::string& field) {
    if (className == kIntentClass)
        if (auto it = intentStrings().find(field); it != intentStrings().end()) return it->second;
    // Each request makes a new object; call looks only at its class name.
    if (className == kHostClass && field == "currentActivity")
        return std::make_shared<Object>(Object{kHostClass, {}, {}, {}});
    refuse("no static field " + field + " on " + className);
    return ObjectRef{};
}

void AndroidBridge::call(const ObjectRef& target, const std::string& method, const std::vector<Argument>& args) {
    if (!target) return refuse("call of " + method + " on no object");
    if (target->className == kIntentClass) return callIntent(*target, method, args);
    if (target->className == kHostClass && method == "startActivity") return startActivity(args);
    refuse("no method " + method + " on " + target->className);
}

void AndroidBridge::callIntent(Object& intent, const std::string& method, const std::vector<Argument>& args) {
    const std::string* first = stringAt(args, 0);
    const std::string* second = stringAt(args, 1);
    // The count is checked as well as the types, so a surplus argument is refused and not ignored.
    // A repeated putExtra replaces the earlier value.
    if (method == "setAction" && first && args.size() == 1) intent.action = *first;
    else if (method == "setType" && first && args.size() == 1) intent.type = *first;
    else if (method == "putExtra" && first && second && args.size() == 2) intent.extras[*first] = *second;
    else refuse("no method " + method + " on " + intent.className + " for these arguments");
}

void AndroidBridge::startActivity(const std::vector<Argument>& args) {
    const ObjectRef* intent = args.size() == 1 ? std::get_if<ObjectRef>(&args[0]) : nullptr;
    // The order guards each dereference: first a wrong count or type, then an empty reference such
    // as a refused newObject returns, then the class.
    if (!intent || !*intent || (*intent)->className != kIntentClass) return refuse("startActivity needs an intent");
    const Object& i = **intent;
    // An intent whose setAction or setType was never called has an empty string there and is
    // refused.
    if (i.action != kActionSend || i.type != kPlainText)
        return refuse("no activity handles " + i.action + " of type " + i.type);
    // A missing extra reads as empty, so a share without a subject still goes through.
    auto extra = [&i](const char* key) {
        auto it = i.extras.find(key);
        return it == i.extras.end() ? std::string() : it->second;
    };
    const std::string subject = extra(kExtraSubject), text = extra(kExtraText);
    trace_.emit({{"type", "share"}, {"subject", subject}, {"text", text}, {"mime", i.type}});
    // The callback is optional; the trace has the share either way.
    if (share_) share_(subject, text);
}

}  // namespace zb
