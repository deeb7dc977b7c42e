// The script reader on arbitrary bytes: it answers with a script or a bad line, never crashes,
// hangs or leaks, and a bad line's message is safe to print (no raw control bytes).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "platform/headless/Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = zb::ScriptParser::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (auto* error = std::get_if<zb::ScriptError>(&parsed))
        for (unsigned char c : error->message)
            if (c < 0x20 || c == 0x7f) std::abort();
    return 0;
}
