/*
 * Copies text up to a byte limit, replacing control bytes with visible escapes and leaving bytes
 * from 0x80 up as they are.
 */
#include "platform/services/Printable.hpp"

namespace zb {

namespace {

void appendEscaped(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789abcdef";
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        case '\0': out += "\\0"; return;
        default:
            out += "\\x";
            // The two halves of the byte each give one digit: 0x1b becomes 1 and b.
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
    }
}

}  // namespace

std::string printable(std::string_view text, size_t maxBytes) {
    std::string out;
    const bool cut = text.size() > maxBytes;
    // The limit counts input bytes, so escapes can make the result longer.
    for (unsigned char c : text.substr(0, maxBytes)) {
        if (c < 0x20 || c == 0x7f) appendEscaped(out, c);
        else out += static_cast<char>(c);
    }
    return cut ? out + "..." : out;
}

}  // namespace zb
