#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/Script.hpp"

namespace {

namespace fs = std::filesystem;

// Every seed of the script fuzzer and every input that once made it fail, read again: a script
// or a bad line with a printable message, never a crash.
TEST(ScriptCorpus, EveryKeptInputReadsSafely) {
    const fs::path corpus = fs::path(ZEMBROOK_TEST_DIR) / ".." / "fuzz" / "corpus" / "script";
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        auto parsed = zb::ScriptParser::parse(bytes);
        if (auto* error = std::get_if<zb::ScriptError>(&parsed)) {
            EXPECT_FALSE(error->message.empty()) << entry.path();
            for (unsigned char c : error->message) EXPECT_FALSE(c < 0x20 || c == 0x7f) << entry.path();
        }
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no corpus in " << corpus;
}

}  // namespace
