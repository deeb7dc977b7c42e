/*
 * Feeds the script parser lines at and beyond its limits and checks the message that comes back. A
 * refusal must say what was wrong, hold no control characters and stay short even when the line
 * was not. The scripts are parsed and not run, so a wait of a whole day costs nothing here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <variant>

#include "platform/headless/Script.hpp"

namespace {

// An accepted script yields a text that none of the expected messages occurs in, so it fails the
// test instead of throwing.
std::string errorOf(const std::string& text) {
    auto parsed = zb::ScriptParser::parse(text);
    auto* error = std::get_if<zb::ScriptError>(&parsed);
    return error ? error->message : "(no error)";
}

// What would run until killed, or fill memory, or garble the terminal, is a bad line instead.
TEST(ScriptLimits, UnboundedOrUnprintableLinesAreRefusedSafely) {
    const std::string longKey(300, 'k');
    // The frame limit is the 86400 seconds at 60 frames each: 5184000. The script with the NUL
    // gives its length, 9, since the literal would otherwise end at the NUL.
    const struct {
        std::string script, says;
    } cases[] = {
        {"wait 1e300\n", "line 1: \"1e300\" is more than the most seconds, 86400"},
        {"wait 86400.5\n", "is more than the most seconds"},
        {"frames 9223372036854775807\n", "is not a number of frames from 0 to 5184000"},
        {"frames 5184001\n", "is not a number of frames from 0 to 5184000"},
        {"hold Space 1e18\n", "\"1e18\" is more than the most seconds"},
        {"until log \"x\" 1e300\n", "\"1e300\" is more than the most seconds"},
        {"frames 1\n" + std::string(64 * 1024 + 1, 'a') + "\n", "line 2: longer than 65536 bytes"},
        {std::string(200 * 1024, 'a'), "line 1: longer than 65536 bytes"},  // no line end at all
        {"jump\x1b[2J\n", "line 1: unknown command \"jump\\x1b[2J\""},
        {"key Esc\aape down\n", "\"Esc\\x07ape\" is not a key"},
        {std::string("wait 1\0x\n", 9), "\"1\\0x\" is not a number of seconds"},  // a NUL cuts nothing short
        {"set " + longKey + " many\n", "\"many\" is not a 32-bit integer"},
        {"expect active " + longKey + " maybe\n", "\"maybe\" is neither true nor false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 60));
        const std::string message = errorOf(c.script);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        for (unsigned char ch : message) EXPECT_FALSE(ch < 0x20 || ch == 0x7f) << message;
        EXPECT_LT(message.size(), 400u);
    }
}

TEST(ScriptLimits, TheLimitsThemselvesAndAByteOrderMarkAreAccepted) {
    // The byte order mark is a literal of its own because the f of frames would be read as another
    // hex digit.
    for (const std::string script : {"wait 86400\nframes 5184000\nhold Space 86400\n",
                                     "\xEF\xBB\xBF" "frames 1\n", "frames 1"}) {
        auto parsed = zb::ScriptParser::parse(script);
        // The message is evaluated only on failure; on success std::get would throw.
        EXPECT_TRUE(std::holds_alternative<zb::Script>(parsed)) << std::get<zb::ScriptError>(parsed).message;
    }
}

}  // namespace
