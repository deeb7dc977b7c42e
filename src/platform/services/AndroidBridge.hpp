#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/Log.hpp"
#include "platform/services/Trace.hpp"

namespace zb {

// The game's way to Android classes by name, as a phone build hands them over. Off the phone it
// models the few the share button uses: "android.content.Intent" and the host's current activity.
// Starting a plain-text send intent shares its text: traced as "share", and handed to the host's
// share handler (the desktop puts it on the clipboard). Anything else is a log line, never a crash.
class AndroidBridge {
public:
    // An object on the other side: its class and the strings set on it.
    struct Object {
        std::string className;
        std::string action, type;
        std::map<std::string, std::string> extras;
    };
    using ObjectRef = std::shared_ptr<Object>;
    using Argument = std::variant<std::string, ObjectRef>;
    using ShareHandler = std::function<void(const std::string& subject, const std::string& text)>;

    // The host's activity class, whose static `currentActivity` is the running activity.
    static constexpr const char* kHostClass = "com.vantoria.zembrook.HostActivity";
    static constexpr const char* kIntentClass = "android.content.Intent";

    AndroidBridge(Trace& trace, Log& log) : trace_(trace), log_(log) {}
    void setShareHandler(ShareHandler handler) { share_ = std::move(handler); }

    // A new object of the class (no constructor arguments); null for a class not bridged.
    ObjectRef newObject(const std::string& className);
    // A static field: strings of the intent class, the host's current activity.
    Argument staticField(const std::string& className, const std::string& field);
    // A method on an object; an unknown method, a wrong argument or a null object is logged.
    void call(const ObjectRef& target, const std::string& method, const std::vector<Argument>& args);

private:
    void callIntent(Object& intent, const std::string& method, const std::vector<Argument>& args);
    void startActivity(const std::vector<Argument>& args);
    void refuse(const std::string& what) { log_.write("Android bridge: " + what); }

    Trace& trace_;
    Log& log_;
    ShareHandler share_;
};

}  // namespace zb
