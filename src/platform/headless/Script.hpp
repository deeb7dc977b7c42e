#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/Vec2.hpp"
#include "platform/services/Input.hpp"
#include "platform/services/LocalClock.hpp"

namespace zb {

// The runner's script language: one command a line, '#' starts a comment outside quotes,
// strings may be quoted with \" and \\ escapes. Parsing checks every line's form, so a bad
// line is found before the first frame runs.
namespace script {

struct Wait { double seconds; };
struct Frames { long count; };
struct Call { std::string className, op; std::optional<int32_t> argument; };
struct Click { std::string path; };
struct KeyChange { Key key; bool down; };
struct Press { Key key; };
struct Hold { Key key; double seconds; };
struct Stick { std::optional<Vec2> axes; };  // nullopt releases it
struct Drive { float throttle, steering; };
struct Ads { std::string mode; };
struct Net { bool online; };
struct Clock { std::optional<long long> advance; DateTime at; };  // advance by seconds, else set
struct SetPref { std::string key; int32_t value; };
struct Capture { std::string file; };
// Stick (walking) or driving-control input that heads for each named object in turn.
struct Steer { bool driving; std::vector<std::string> points; double timeout; };

// What `expect` checks and `until` waits for.
struct Condition {
    enum class Kind { Prefs, Scene, Timescale, Active, Text, Picture, Log, Analytics, Url, Flag, Canvas, Interactable,
                      Destroyed, Traced, Near, Weight, File };
    Kind kind{};
    std::string subject{};  // prefs key, scene name, object path, file name, or the log/analytics line
    std::string text{};     // expected text (Text), animator flag name (Flag), the other object (Near)
    double number = 0;     // expected value (Prefs, Timescale, Weight), most distance (Near)
    bool shown = false;    // expected state (Active, Picture, Flag, Canvas, Interactable, File)
    std::optional<int> times{};  // how often it was sent (Analytics); any number when empty
    int cellX = 0, cellZ = 0, layer = 0;  // the terrain cell and ground layer (Weight)
};
struct Expect { Condition condition; };
struct Until { Condition condition; double timeout; };

using Action = std::variant<Wait, Frames, Call, Click, KeyChange, Press, Hold, Stick, Drive, Ads, Net, Clock,
                            SetPref, Capture, Steer, Expect, Until>;

struct Line {
    int number;
    std::string text;  // as written, without its comment
    Action action;
};

}  // namespace script

struct Script {
    std::vector<script::Line> lines;
};

struct ScriptError {
    int line = 0;
    std::string message;  // "line N: ..."
};

class ScriptParser {
public:
    // What a script may ask for at most; --help states them. A longer line is refused before it
    // is read whole, so a stream without line ends cannot fill memory.
    static constexpr size_t kMaxLineBytes = 64 * 1024;
    static constexpr double kMaxSeconds = 86400;    // a wait, hold or timeout: one day
    static constexpr long kMaxFrames = 5'184'000;   // one day of frames at 60 a second

    // The script, or the first bad line.
    static std::variant<Script, ScriptError> parse(std::istream& in);
    static std::variant<Script, ScriptError> parse(const std::string& text);
    // A script file, "-" for standard input; one that is not a regular file or cannot be read
    // to its end is an error of line 0 (or of the line where reading failed).
    static std::variant<Script, ScriptError> parseFile(const std::string& file);
    // Every command with its forms, for --help.
    static std::string commandHelp();
};

}  // namespace zb
