#pragma once
#include <vector>
#include <memory>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>

#include "platform/headless/Script.hpp"

namespace zb {

class Behaviour;
class World;

// Plays a parsed script against a running world. Frames are run through the stepper, so the
// headless runner (fixed step) and the desktop front-end (a window's frame) share it. Once the
// game has quit no more frames are run; checks still see the last state.
class ScriptRunner {
public:
    using FrameStepper = std::function<void()>;
    struct Result {
        int exitCode = 0;     // 0 ran to its end, 1 a check or a command failed, 2 a bad line
        std::string message;  // "line N: ..." when it did not run to its end
    };

    // Notes that do not stop the script (a capture without a frame) go to `notes`.
    ScriptRunner(World& world, FrameStepper step, std::ostream& notes);
    Result run(const Script& script);

private:
    struct Failure {
        int exitCode;
        std::string what;
    };
    void perform(const script::Line& line);
    bool frame();
    void runFor(double seconds);
    void call(const script::Call& c);
    void click(const script::Click& c);
    void until(const script::Line& line, const script::Until& u);
    void steer(const script::Steer& s);
    // Nothing when the condition holds, else what was seen ("saw ...").
    std::optional<std::string> unmet(const script::Condition& c) const;
    std::optional<std::string> unmetOnObject(const script::Condition& c) const;
    Behaviour* instanceOf(const std::string& className) const;

    World& world_;
    FrameStepper step_;
    std::ostream& notes_;
    // The types of trace line written since the runner started, each once, and the last few in
    // the order written: a long run must not keep one entry a line. Shared with the trace's sink.
    struct TracedTypes {
        std::unordered_set<std::string> seen;
        std::vector<std::string> recent;
    };
    std::shared_ptr<TracedTypes> traced_ = std::make_shared<TracedTypes>();
};

}  // namespace zb
