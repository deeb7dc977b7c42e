/*
 * Turns the text of a script into a list of typed actions, and prints the help for the same
 * language. Each line is split into words, the first word picks a row of the command table, and
 * that row's function checks the remaining words and builds the action. The helpers report a bad
 * word by throwing BadLine; ScriptParser::parse catches it, adds the line number and returns an
 * error in place of the script. The command table serves both parsing and help, while the
 * condition table serves help and error text, so a new condition needs a row there and a branch in
 * condition().
 */
#include "platform/headless/Script.hpp"

#include <charconv>
#include <utility>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>

#include "platform/services/Printable.hpp"

namespace zb {

using namespace script;

namespace {

using Args = std::vector<std::string>;

// Keeps its text whole: what() would stop at a NUL of the line it quotes.
struct BadLine : std::runtime_error {
    explicit BadLine(const std::string& text) : std::runtime_error(text), text(text) {}
    std::string text;
};

// The two members differ for quoted strings: words holds them with quotes and escapes resolved,
// while text keeps them as typed, ready to be shown with the line.
struct Tokens {
    std::string text;  // the line without its comment, trimmed
    Args words;
};

// Walks the line once with two states: inside quotes, and inside a word. For example, text a/b "x
// # y" # note gives the three words text, a/b and x # y.
Tokens tokenize(const std::string& line) {
    Tokens out;
    std::string word;
    bool inWord = false, quoted = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes just a quote or another backslash; before anything
            // else it is kept, so "a\n" holds a, a backslash and n. Outside quotes it is an
            // ordinary character.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == '#') {
            // A comment may start right after a word: wait 5#x gives wait and 5, the 5 being added
            // after the loop.
            end = i;
            break;
        } else if (c == '"') {
            // Opening a quote already counts as being in a word, so "" yields an empty word rather
            // than none. Quotes do not split words either: a"b c"d is the single word ab cd.
            quoted = inWord = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) out.words.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // A string cannot run on into the next line, so a quote still open here is an error and not a
    // partial word.
    if (quoted) throw BadLine("a quoted string is not closed");
    if (inWord) out.words.push_back(word);
    std::string text = line.substr(0, end);
    // The \r of a file with Windows line ends is trimmed here; in the words it has already gone as
    // whitespace.
    size_t first = text.find_first_not_of(" \t\r"), last = text.find_last_not_of(" \t\r");
    out.text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    return out;
}

// Accepts the word only when all of it is one number: from_chars ignores the locale, takes no
// leading space or plus sign, and stops at the first foreign character, so the end pointer shows
// that 1.5x is wrong. It does read inf and nan, which is why isfinite is tested as well.
double number(const std::string& word, const char* what) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(v))
        throw BadLine("\"" + word + "\" is not " + what);
    return v;
}

double nonNegative(const std::string& word, const char* what) {
    double v = number(word, what);
    if (v < 0) throw BadLine("\"" + word + "\" is not " + what);
    return v;
}

double seconds(const std::string& word) {
    double v = nonNegative(word, "a number of seconds");
    // The limit is spelled out in this message and again in commandHelp, so both texts must change
    // together with kMaxSeconds. Exactly 86400 is still accepted.
    if (v > ScriptParser::kMaxSeconds) throw BadLine("\"" + word + "\" is more than the most seconds, 86400");
    return v;
}

float axis(const std::string& word) {
    double v = number(word, "an axis value from -1 to 1");
    if (v < -1 || v > 1) throw BadLine("\"" + word + "\" is not an axis value from -1 to 1");
    return static_cast<float>(v);
}

// A value outside the range of Int sets ec instead of wrapping, so 2147483648 is refused for an
// int32_t. Trailing characters are refused too, so 3.0 is not an integer.
template <class Int>
Int integer(const std::string& word, const char* what) {
    Int v = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || ptr != word.data() + word.size()) throw BadLine("\"" + word + "\" is not " + what);
    return v;
}

Key key(const std::string& word) {
    if (auto k = Input::keyFromName(word)) return *k;
    throw BadLine("\"" + word + "\" is not a key");
}

bool oneOf(const std::string& word, const std::string& yes, const std::string& no) {
    if (word == yes) return true;
    if (word == no) return false;
    throw BadLine("\"" + word + "\" is neither " + yes + " nor " + no);
}

// Must run before an argument is indexed. The table's one-line parsers put it on the left of a
// comma operator, which guarantees that order.
void need(const Args& args, size_t count, const char* usage) {
    if (args.size() != count) throw BadLine(std::string("usage: ") + usage);
}

// Plain text for people: condition() does not read it, so the form written here has to be kept
// equal to the word counts checked there.
struct ConditionSpec {
    const char* form;
    const char* help;
};

const ConditionSpec kConditions[] = {
    {"prefs KEY INT", "the saved integer (a never-written key reads 0)"},
    {"scene NAME", "the active scene"},
    {"timescale VALUE", "the game's time scale"},
    {"active PATH true|false", "whether the object is shown in its hierarchy"},
    {"text PATH \"S\"", "the object's text"},
    {"picture PATH true|false", "whether the object's raw image shows a picture (one arrived and it is not transparent)"},
    {"log \"S\"", "that log line was written at any time in the run"},
    {"analytics \"S\" [TIMES]", "that analytics event was sent at any time in the run (exactly TIMES times)"},
    {"flag PATH NAME true|false", "that bool flag of the object's animator"},
    {"canvas PATH true|false", "whether the object's canvas is enabled"},
    {"interactable PATH true|false", "whether the object's button takes taps"},
    {"destroyed PATH", "no object has that path any more (destroyed, or never there)"},
    {"url \"S\"", "that link was opened at any time in the run"},
    {"traced TYPE", "a trace line of that type (\"share\", \"url\", ...) was written at any time in the run"},
    {"near PATH OTHER UNITS", "the two objects stand at most UNITS apart"},
    {"weight PATH X Z LAYER VALUE", "the ground layer's weight in cell X, Z of the object's terrain (within 0.001)"},
    {"file NAME true|false", "whether that file is there (a name without a folder: in the screenshot folder)"},
};

// Returns the error instead of throwing it, so that the throw stands in the caller and shows that
// the path ends there.
BadLine badCondition() {
    std::string forms;
    for (const auto& c : kConditions) forms += (forms.empty() ? "" : " | ") + std::string(c.form);
    return BadLine("a condition is one of: " + forms);
}

// SUBJECT true|false
Condition shownCondition(Condition::Kind kind, const Args& args) {
    // Reads args[1] and args[2] unchecked, so the caller has to run form(3) first.
    bool shown = oneOf(args[2], "true", "false");
    return {.kind = kind, .subject = args[1], .shown = shown};
}

// Builds a condition from its words, the kind first. It checks their form alone; whether the
// object, scene or file exists is a question for the moment the condition is tested.
Condition condition(const Args& args) {
    // The count includes the kind itself, so prefs KEY INT is three words.
    auto form = [&](size_t count) {
        if (args.size() != count) throw badCondition();
    };
    // With no words at all the kind is empty, matches no branch and ends at the last throw, so a
    // bare expect is answered with the list of forms.
    const std::string kind = args.empty() ? "" : args[0];
    using K = Condition::Kind;
    // Values are parsed before the condition is built: GCC 12 leaks the members an aggregate has
    // already built when a later initializer throws.
    if (kind == "prefs") {
        form(3);
        // A double holds each 32-bit integer exactly, so nothing is lost by sharing the number
        // field with the fractional conditions.
        double value = integer<int32_t>(args[2], "a 32-bit integer");
        return {.kind = K::Prefs, .subject = args[1], .number = value};
    }
    if (kind == "scene") return form(2), Condition{.kind = K::Scene, .subject = args[1]};
    if (kind == "timescale")
        return form(2), Condition{.kind = K::Timescale, .number = nonNegative(args[1], "a time scale")};
    if (kind == "active") return form(3), shownCondition(K::Active, args);
    if (kind == "text") return form(3), Condition{.kind = K::Text, .subject = args[1], .text = args[2]};
    if (kind == "picture") return form(3), shownCondition(K::Picture, args);
    if (kind == "log") return form(2), Condition{.kind = K::Log, .subject = args[1]};
    if (kind == "analytics") {
        // Leaving times empty means any number of sendings, which differs from an explicit count.
        if (args.size() == 2) return Condition{.kind = K::Analytics, .subject = args[1]};
        form(3);
        int times = integer<int>(args[2], "a number of times");
        return {.kind = K::Analytics, .subject = args[1], .times = times};
    }
    if (kind == "flag") {
        form(4);
        bool up = oneOf(args[3], "true", "false");
        return {.kind = K::Flag, .subject = args[1], .text = args[2], .shown = up};
    }
    if (kind == "canvas") return form(3), shownCondition(K::Canvas, args);
    if (kind == "interactable") return form(3), shownCondition(K::Interactable, args);
    if (kind == "destroyed") return form(2), Condition{.kind = K::Destroyed, .subject = args[1]};
    if (kind == "url") return form(2), Condition{.kind = K::Url, .subject = args[1]};
    if (kind == "traced") return form(2), Condition{.kind = K::Traced, .subject = args[1]};
    if (kind == "near") {
        form(4);
        double units = nonNegative(args[3], "a distance");
        return {.kind = K::Near, .subject = args[1], .text = args[2], .number = units};
    }
    if (kind == "weight") {
        form(6);
        // Cell and layer numbers are not range-checked here, because the size of the terrain is
        // not known until the condition is tested.
        int x = integer<int>(args[2], "a cell number"), z = integer<int>(args[3], "a cell number");
        int layer = integer<int>(args[4], "a layer number");
        double value = number(args[5], "a weight");
        return {.kind = K::Weight, .subject = args[1], .number = value, .cellX = x, .cellZ = z, .layer = layer};
    }
    if (kind == "file") return form(3), shownCondition(K::File, args);
    throw badCondition();
}

// Tries the relative form first, then a full date and time. For example, +2h becomes an advance of
// 2 * 3600 = 7200 seconds, whereas a date leaves the advance empty and fills in the time to set.
Action clockAction(const std::string& word) {
    std::smatch m;
    // The limit of nine digits keeps stoll from overflowing, and even 999999999 hours, about
    // 3.6e12 seconds, fits in a long long. Being static, the pattern is compiled once.
    static const std::regex relative(R"(\+(\d{1,9})([hms]))");
    if (std::regex_match(word, m, relative)) {
        long long n = std::stoll(m[1]);
        long long unit = m[2] == "h" ? 3600 : m[2] == "m" ? 60 : 1;
        return Clock{n * unit, {}};
    }
    DateTime at;
    if (!DateTime::parse(word, at)) throw BadLine("\"" + word + "\" is neither +Nh, +Nm, +Ns nor YYYY-MM-DDTHH:MM:SS");
    return Clock{std::nullopt, at};
}

Action callAction(const Args& args) {
    if (args.empty() || args.size() > 2) throw BadLine("usage: call CLASS.OP [INT]");
    size_t dot = args[0].find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == args[0].size())
        throw BadLine("\"" + args[0] + "\" is not CLASS.OP");
    std::optional<int32_t> argument;
    if (args.size() == 2) argument = integer<int32_t>(args[1], "a 32-bit integer");
    return Call{args[0].substr(0, dot), args[0].substr(dot + 1), argument};
}

Action stickAction(const Args& args) {
    // The one-word form has to be recognised before need() insists on two axes.
    if (args.size() == 1 && args[0] == "release") return Stick{std::nullopt};
    need(args, 2, "stick X Y | stick release");
    return Stick{Vec2{axis(args[0]), axis(args[1])}};
}

// A template so that each direction is a plain function that fits the pointer in the command
// table. The last word is the timeout and those before it are the points: walk-to Door Shop/Till
// 30 heads for Door, then Shop/Till, within 30 seconds. The size check guarantees at least one
// point.
template <bool Driving>
Action steerAction(const Args& args) {
    if (args.size() < 2) throw BadLine(Driving ? "usage: drive-to PATH... TIMEOUT" : "usage: walk-to PATH... TIMEOUT");
    return Steer{Driving, Args(args.begin(), args.end() - 1), seconds(args.back())};
}

// The last word is taken off as the timeout before the condition is read. So analytics "x" 30
// waits up to 30 seconds for any sending, and analytics "x" 2 30 waits for exactly two.
Action untilAction(const Args& args) {
    if (args.size() < 2) throw BadLine("usage: until CONDITION TIMEOUT");
    return Until{condition(Args(args.begin(), args.end() - 1)), seconds(args.back())};
}

// The parse function receives the words after the command name. It is a bare function pointer, so
// a lambda used here cannot capture anything.
struct CommandSpec {
    const char* name;
    const char* usage;
    const char* help;
    Action (*parse)(const Args&);
};

// Names are matched exactly, and the order of the rows is the order of the help. A command added
// here is parsed and listed at once, but its action type must also be in the Action variant.
const CommandSpec kCommands[] = {
    {"wait", "wait SECONDS", "run frames for SECONDS of real time",
     [](const Args& a) -> Action { return need(a, 1, "wait SECONDS"), Wait{seconds(a[0])}; }},
    {"frames", "frames N", "run N frames",
     [](const Args& a) -> Action {
         need(a, 1, "frames N");
         long n = integer<long>(a[0], "a number of frames");
         // Zero frames is allowed. The upper limit is repeated as digits in the message and in
         // commandHelp, so they must follow kMaxFrames.
         if (n < 0 || n > ScriptParser::kMaxFrames)
             throw BadLine("\"" + a[0] + "\" is not a number of frames from 0 to 5184000");
         return Frames{n};
     }},
    {"call", "call CLASS.OP [INT]", "run a public operation on the live instance of CLASS", callAction},
    {"click", "click PATH", "tap the middle of that object's rectangle, as a finger would",
     [](const Args& a) -> Action { return need(a, 1, "click PATH"), Click{a[0]}; }},
    {"key", "key KEY down|up", "press or release a key",
     [](const Args& a) -> Action {
         // Braced initialisers run left to right, so when both words are wrong the key is the one
         // reported.
         return need(a, 2, "key KEY down|up"), KeyChange{key(a[0]), oneOf(a[1], "down", "up")};
     }},
    {"press", "press KEY", "hold a key down for one frame, then release it",
     [](const Args& a) -> Action { return need(a, 1, "press KEY"), Press{key(a[0])}; }},
    {"hold", "hold KEY SECONDS", "hold a key down for SECONDS of real time, then release it",
     [](const Args& a) -> Action { return need(a, 2, "hold KEY SECONDS"), Hold{key(a[0]), seconds(a[1])}; }},
    {"stick", "stick X Y | stick release", "move the on-screen joystick (axes -1..1), or let it go", stickAction},
    {"drive", "drive THROTTLE STEERING", "set the driving controls (each -1..1)",
     [](const Args& a) -> Action {
         return need(a, 2, "drive THROTTLE STEERING"), Drive{axis(a[0]), axis(a[1])};
     }},
    {"ads", "ads fill|none|close-early",
     "every ad ready, none ready, or rewarded videos closed before their end",
     [](const Args& a) -> Action {
         need(a, 1, "ads fill|none|close-early");
         // The mode is passed on as the word itself, so these spellings are also the values that
         // the Ads action carries.
         if (a[0] != "fill" && a[0] != "none" && a[0] != "close-early")
             throw BadLine("\"" + a[0] + "\" is not fill, none or close-early");
         return Ads{a[0]};
     }},
    {"net", "net on|off", "make the internet reachable or not",
     [](const Args& a) -> Action { return need(a, 1, "net on|off"), Net{oneOf(a[0], "on", "off")}; }},
    {"clock", "clock +Nh|+Nm|+Ns|YYYY-MM-DDTHH:MM:SS", "move the device clock on, or set it",
     [](const Args& a) -> Action { return need(a, 1, "clock +Nh|+Nm|+Ns|YYYY-MM-DDTHH:MM:SS"), clockAction(a[0]); }},
    {"set", "set KEY INT", "write a saved preference",
     [](const Args& a) -> Action {
         need(a, 2, "set KEY INT");
         int32_t value = integer<int32_t>(a[1], "a 32-bit integer");  // before the key is copied in
         return SetPref{a[0], value};
     }},
    {"capture", "capture FILE", "write the last drawn frame as PNG (headless: none is drawn; noted, not an error)",
     [](const Args& a) -> Action { return need(a, 1, "capture FILE"), Capture{a[0]}; }},
    {"walk-to", "walk-to PATH... TIMEOUT",
     "push the stick to walk the steered figure to each object in turn (reached, destroyed or hidden); "
     "let go when the game stands still (time scale 0); exit 1 if TIMEOUT seconds pass first",
     steerAction<false>},
    {"drive-to", "drive-to PATH... TIMEOUT",
     "drive the bus with the driving controls through each object in turn, braking to a stop at the last; "
     "let go when the game stands still; exit 1 if TIMEOUT seconds pass first",
     steerAction<true>},
    {"expect", "expect CONDITION", "fail (exit 1) unless CONDITION holds now",
     [](const Args& a) -> Action { return Expect{condition(a)}; }},
    {"until", "until CONDITION TIMEOUT",
     "run frames until CONDITION holds; exit 1 if TIMEOUT seconds of real time pass first", untilAction},
};

// Needs a line with at least one word, since words[0] is read unchecked; parse() skips blank and
// comment lines before calling it.
Line parseLine(int number, const std::string& raw) {
    Tokens t = tokenize(raw);
    const std::string& name = t.words[0];
    for (const auto& c : kCommands)
        if (name == c.name) return {number, t.text, c.parse(Args(t.words.begin() + 1, t.words.end()))};
    throw BadLine("unknown command \"" + name + "\"");
}

// One line into raw, at most kMaxLineBytes; false at the end of the input.
bool readLine(std::istream& in, std::string& raw) {
    raw.clear();
    // The character is kept in an int so that a byte of 0xFF is not mistaken for the end of the
    // input.
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') return true;
        // Checked before the byte is added: a line of exactly 65536 bytes passes if its line end
        // comes next, and one more byte is refused.
        if (raw.size() == ScriptParser::kMaxLineBytes) throw BadLine("longer than 65536 bytes");
        raw += static_cast<char>(c);
    }
    // A last line without a line end still counts, while the empty remainder after a final line
    // end does not.
    return !raw.empty();
}

// A byte-order mark before the first line is an editor's, not the script's.
void dropByteOrderMark(std::string& raw) {
    // Searching backwards from position 0 can match at the start alone, which makes this a test
    // for a prefix.
    if (raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
}

}  // namespace

std::variant<Script, ScriptError> ScriptParser::parse(std::istream& in) {
    Script script;
    std::string raw;
    // Counts physical lines, blank ones and comments included, so that errors match what an editor
    // shows. It is declared outside the try block because the handler needs it.
    int number = 1;
    try {
        for (; readLine(in, raw); ++number) {
            if (number == 1) dropByteOrderMark(raw);
            if (tokenize(raw).words.empty()) continue;
            script.lines.push_back(parseLine(number, raw));
        }
        // The read loop ends in the same way at the end of the input and on a read failure.
        // Without this test a script cut short would be accepted as complete.
        if (in.bad()) throw BadLine("the script could not be read to its end");
    } catch (const BadLine& e) {
        // The line is outside text: shown with its control bytes escaped and cut to a sane length.
        return ScriptError{number, "line " + std::to_string(number) + ": " + printable(e.text, 300)};
    }
    return script;
}

std::variant<Script, ScriptError> ScriptParser::parse(const std::string& text) {
    std::istringstream in(text);
    return parse(in);
}

std::variant<Script, ScriptError> ScriptParser::parseFile(const std::string& file) {
    if (file == "-") return parse(std::cin);
    struct stat st {};
    // Checked before opening, because opening a directory may succeed and opening a pipe may
    // block. A failed stat falls through to the open below, which then reports the file as
    // unreadable.
    if (stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return ScriptError{0, S_ISDIR(st.st_mode) ? "is a directory, not a script" : "is not a regular file"};
    std::ifstream in(file);
    if (!in) return ScriptError{0, "cannot be read"};
    return parse(in);
}

// Built from the tables the parser and its errors use, so commands and conditions appear in table
// order; the closing lines on limits are fixed text.
std::string ScriptParser::commandHelp() {
    std::ostringstream out;
    // Pads the left column to 40 characters, so wait SECONDS, 12 long, gets 28 spaces and then the
    // separating one. A longer form gets two spaces and pushes its help to the right.
    auto row = [&out](const std::string& left, const char* help) {
        out << "  " << left << std::string(left.size() < 40 ? 40 - left.size() : 1, ' ') << ' ' << help << '\n';
    };
    for (const auto& c : kCommands) row(c.usage, c.help);
    out << "CONDITION is one of:\n";
    for (const auto& c : kConditions) row(c.form, c.help);
    out << "KEY is one of:";
    // Relies on the keys being numbered from 0 without gaps, with Count last.
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) out << ' ' << Input::nameOf(static_cast<Key>(k));
    out << "\nOne command a line; '#' starts a comment; quote strings with \"...\" (\\\" and \\\\ inside).\n";
    out << "PATH: the first name anywhere in the loaded scenes, then children by name (a/b/c).\n";
    out << "Limits: SECONDS and TIMEOUT at most 86400, N at most 5184000, a line at most 65536 bytes.\n";
    return out.str();
}

}  // namespace zb
