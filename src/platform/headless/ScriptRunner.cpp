/*
 * Plays a script one line after another: perform turns a line's action into input, a world
 * setting, a call into the game or a check, and frames are run only through frame. A failed check,
 * call or click throws Failure, which run turns into an exit code and message, so the first
 * failure ends the script. unmet is the test behind both expect and until: the first asks it once,
 * the second again after each frame. A sink added at construction keeps the record of trace types
 * that unmet reads.
 */
#include "platform/headless/ScriptRunner.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace zb {

namespace {

// Frame times add up in float steps; a wait is over once it is within this of its end.
constexpr double kTimeSlack = 1e-4;

// As a JSON string, so quotes and line breaks show escaped. Invalid UTF-8 is replaced, since dump
// would throw on it by default and hide the failure being reported.
std::string quoted(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A stream drops trailing zeros: 0.5 gives "0.5", where std::to_string would give "0.500000".
std::string formatNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Compares whole entries; a part of one does not count.
bool holds(const std::vector<std::string>& record, const std::string& wanted) {
    return std::find(record.begin(), record.end(), wanted) != record.end();
}

constexpr size_t kRecentShown = 3;

// The last few entries of a record, for a failed log or analytics check.
std::optional<std::string> seenIn(const std::vector<std::string>& record, const std::string& wanted,
                                  const char* what, bool seen) {
    if (seen) return std::nullopt;
    if (record.empty()) return std::string("saw no ") + what + " at all";
    std::string out = std::string("saw no such ") + what + "; the last:";
    // Starts at most kRecentShown from the end: of 5 entries it shows 2, 3 and 4. The size is
    // tested first because an unsigned subtraction on a shorter record would wrap round.
    for (size_t i = record.size() > kRecentShown ? record.size() - kRecentShown : 0; i < record.size(); ++i)
        out += " " + quoted(record[i]);
    return out;
}

}  // namespace

ScriptRunner::ScriptRunner(World& world, FrameStepper step, std::ostream& notes)
    : world_(world), step_(std::move(step)), notes_(notes) {
    // The sink holds its own share of the record and not `this`, so it can still be called once
    // the runner is gone.
    world_.trace().addSink([traced = traced_](const nlohmann::json& event) {
        auto type = event.find("type");
        // An event without a string type leaves no mark on the record.
        if (type == event.end() || !type->is_string()) return;
        traced->seen.insert(*type);
        // Drops the oldest before adding, so recent never exceeds kRecentShown. Unlike seen, it
        // keeps repeats.
        if (traced->recent.size() == kRecentShown) traced->recent.erase(traced->recent.begin());
        traced->recent.push_back(*type);
    });
}

ScriptRunner::Result ScriptRunner::run(const Script& script) {
    for (const auto& line : script.lines) {
        try {
            perform(line);
        } catch (const Failure& f) {
            // A full-screen ad stops the game until its Close is tapped; say so, or a script
            // that waits on the game reads as a game that does not move.
            const char* covered = world_.suspended() ? " (the game is suspended: a full-screen ad is over it)" : "";
            // The suspended state is read here, at the moment of failure, and is added to the
            // message whatever the failure was.
            return {f.exitCode, "line " + std::to_string(line.number) + ": " + f.what + covered};
        }
    }
    return {};
}

// Quitting is tested before the step, so the frame in which the game quits still runs to its end
// and the next call returns false. Loops that run frames must stop on false.
bool ScriptRunner::frame() {
    if (world_.system().quitRequested()) return false;
    step_();
    return true;
}

void ScriptRunner::runFor(double seconds) {
    // From 2.0 a wait of 0.5 ends at 2.4999, so steps that add up to 2.49999 do not cost an extra
    // frame. A wait of 0 runs none. The loop relies on the stepper to move realTime on.
    const double end = world_.time().realTime + seconds - kTimeSlack;
    while (world_.time().realTime < end && frame()) {
    }
}

void ScriptRunner::perform(const script::Line& line) {
    Input& input = world_.input();
    // The branch is chosen at compile time by the action's type. A type without a branch here
    // still compiles and does nothing, so a new action needs one added.
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, script::Wait>) {
                runFor(a.seconds);
            } else if constexpr (std::is_same_v<A, script::Frames>) {
                for (long i = 0; i < a.count && frame(); ++i) {
                }
            } else if constexpr (std::is_same_v<A, script::Call>) {
                call(a);
            } else if constexpr (std::is_same_v<A, script::Click>) {
                click(a);
            } else if constexpr (std::is_same_v<A, script::KeyChange>) {
                input.queueKey(a.key, a.down);
            } else if constexpr (std::is_same_v<A, script::Press>) {
                // One frame runs with the key down. The release is queued after it and no frame
                // follows here, so the next line that runs frames comes after the release.
                input.queueKey(a.key, true);
                frame();
                input.queueKey(a.key, false);
            } else if constexpr (std::is_same_v<A, script::Hold>) {
                // Held for 0 seconds, the key goes down and up with no frame between; press is
                // what ensures one, unless the game has quit.
                input.queueKey(a.key, true);
                runFor(a.seconds);
                input.queueKey(a.key, false);
            } else if constexpr (std::is_same_v<A, script::Stick>) {
                input.setStick(a.axes);
            } else if constexpr (std::is_same_v<A, script::Drive>) {
                input.setDrive(a.throttle, a.steering);
            } else if constexpr (std::is_same_v<A, script::Ads>) {
                world_.settings().set("ads", a.mode);
            } else if constexpr (std::is_same_v<A, script::Net>) {
                world_.reachability().set(a.online ? Reachability::State::LocalNetwork
                                                   : Reachability::State::Offline);
            } else if constexpr (std::is_same_v<A, script::Clock>) {
                if (a.advance) world_.clock().advance(*a.advance);
                else world_.clock().set(a.at);
            } else if constexpr (std::is_same_v<A, script::SetPref>) {
                world_.prefs().setInt(a.key, a.value);
            } else if constexpr (std::is_same_v<A, script::Capture>) {
                // A capture that writes nothing is only noted: the script goes on and its exit
                // code is unaffected.
                if (!world_.system().captureScreen(a.file))
                    notes_ << "line " << line.number << ": capture " << a.file
                           << ": nothing written (no frame has been drawn; headless runs draw none)\n";
            } else if constexpr (std::is_same_v<A, script::Steer>) {
                steer(a);
            } else if constexpr (std::is_same_v<A, script::Expect>) {
                // Tested once against the present state, with no frame run first.
                if (auto seen = unmet(a.condition)) throw Failure{1, line.text + " failed: " + *seen};
            } else if constexpr (std::is_same_v<A, script::Until>) {
                until(line, a);
            }
        },
        line.action);
}

// Prefers a live instance and otherwise gives the first one that is not live, so an operation can
// still be called on it. Those already asked to be destroyed are passed over. The class must be a
// known one, which call checks beforehand; null means no instance was found.
Behaviour* ScriptRunner::instanceOf(const std::string& className) const {
    const Operations::Class* c = Operations::byName(className);
    Behaviour* fallback = nullptr;
    for (Behaviour* b : world_.behaviours()) {
        if (!c->isInstance(*b) || b->object().destroyRequested()) continue;
        if (b->live()) return b;
        if (!fallback) fallback = b;
    }
    return fallback;
}

void ScriptRunner::call(const script::Call& c) {
    const Operations::Class* cls = Operations::byName(c.className);
    // Exit code 2 is for a line that is wrong whatever the game does: an unknown class or
    // operation, or a mismatched argument. A missing instance depends on the scene, so it gives 1.
    if (!cls) throw Failure{2, "no class named " + c.className + " has public operations"};
    const Operations::Op* op = Operations::lookup(*cls, c.op);
    if (!op) {
        std::string known;
        for (const auto& [name, _] : cls->ops) known += " " + name;
        throw Failure{2, c.className + " has no operation " + c.op + " (it has:" + known + ")"};
    }
    // Catches both an argument left out and one too many. After this the 0 passed below can only
    // reach an operation that takes no integer.
    if (op->takesInt != c.argument.has_value())
        throw Failure{2, c.className + "." + c.op + (op->takesInt ? " takes an integer" : " takes no argument")};
    Behaviour* target = instanceOf(c.className);
    if (!target) throw Failure{1, "call " + c.className + "." + c.op + ": no " + c.className + " in the scene"};
    world_.guarded(*target, "a script call", [&] { op->run(*target, c.argument.value_or(0)); });
}

void ScriptRunner::click(const script::Click& c) {
    SceneObject* object = world_.find(c.path);
    if (!object) throw Failure{1, "click " + c.path + ": no object " + c.path + " in the scene"};
    if (world_.ui().tapObject(*object)) return;
    // Worked out only after the tap failed. The order matters: a button must be known to exist
    // before its interactable flag is read, and the last case is what remains when the others are
    // ruled out.
    std::string seen = !object->shownInHierarchy() ? "it is hidden"
                       : !object->get<Button>()    ? "it has no button and nothing under its middle took the tap"
                       : !object->get<Button>()->interactable ? "its button is not interactable"
                                                               : "nothing on an enabled canvas took the tap";
    throw Failure{1, "click " + c.path + ": nothing was tapped: " + seen};
}

void ScriptRunner::until(const script::Line& line, const script::Until& u) {
    const double end = world_.time().realTime + u.timeout - kTimeSlack;
    while (true) {
        // The condition is tested before the deadline and before any frame, so one that already
        // holds passes even after the game has quit, and one that comes true in the last frame
        // still counts. With a timeout of 0 this is a single check, as in expect.
        auto seen = unmet(u.condition);
        if (!seen) return;
        if (world_.time().realTime >= end) throw Failure{1, line.text + " failed: " + *seen};
        if (!frame()) throw Failure{1, line.text + " failed: the game quit; " + *seen};
    }
}

std::optional<std::string> ScriptRunner::unmet(const script::Condition& c) const {
    using K = script::Condition::Kind;
    switch (c.kind) {
        case K::Prefs: {
            int32_t v = world_.prefs().getInt(c.subject);
            // A key never written is still compared, using what getInt gives for it; the note in
            // the message tells that apart from a stored value.
            if (v == c.number) return std::nullopt;
            return "saw " + std::to_string(v) + (world_.prefs().hasKey(c.subject) ? "" : " (never written)");
        }
        case K::Scene: {
            const std::string& active = world_.scenes().activeName();
            if (active == c.subject) return std::nullopt;
            return "saw " + quoted(active);
        }
        case K::Timescale: {
            float v = world_.time().timeScale;
            // Within a tolerance, as a float such as 0.3 is only near the number written.
            if (std::fabs(v - c.number) < 1e-4) return std::nullopt;
            return "saw " + formatNumber(v);
        }
        case K::Active: {
            SceneObject* o = world_.find(c.subject);
            // A missing object fails the check even when the script expects it hidden.
            if (!o) return "saw no object " + c.subject;
            if (o->shownInHierarchy() == c.shown) return std::nullopt;
            return std::string("saw ") + (o->shownInHierarchy() ? "true" : "false");
        }
        case K::Text: {
            SceneObject* o = world_.find(c.subject);
            if (!o) return "saw no object " + c.subject;
            const Text* t = o->get<Text>();
            if (!t) return "saw no text on " + c.subject;
            if (t->text == c.text) return std::nullopt;
            return "saw " + quoted(t->text);
        }
        case K::Log: return seenIn(world_.log().lines(), c.subject, "log line", world_.log().contains(c.subject));
        case K::Analytics: {
            const auto& events = world_.analytics().events();
            // Without a count, one matching event is enough. With one, the number must be exact: 3
            // sent fails a count of 2, and a count of 0 checks that it was not sent.
            if (!c.times) return seenIn(events, c.subject, "analytics event", holds(events, c.subject));
            const auto sent = std::count(events.begin(), events.end(), c.subject);
            if (sent == *c.times) return std::nullopt;
            return "saw it sent " + std::to_string(sent) + " times";
        }
        case K::File: {
            const std::string path = world_.system().capturePath(c.subject);
            std::error_code ignored;
            // With the error code passed, a lookup that fails counts as no file instead of
            // throwing.
            const bool there = std::filesystem::exists(path, ignored);
            if (there == c.shown) return std::nullopt;
            return (there ? "saw " : "saw no ") + path;
        }
        case K::Url: {
            const auto& urls = world_.system().openedUrls();
            return seenIn(urls, c.subject, "opened link", holds(urls, c.subject));
        }
        case K::Traced:
            // The test uses seen and the message uses recent: after types a, b, c and d, a has
            // left recent but still meets the check.
            return seenIn(traced_->recent, c.subject, "trace line of that type", traced_->seen.count(c.subject) > 0);
        case K::Picture:
        case K::Flag:
        case K::Canvas:
        case K::Interactable:
        case K::Near:
        case K::Weight:
        case K::Destroyed: return unmetOnObject(c);
    }
    return std::nullopt;
}

}  // namespace zb
