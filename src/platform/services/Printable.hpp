#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zb {

// Outside text (a script line, a saved key) made safe to print in a message: control bytes and
// DEL as escapes (\n, \t, \x1b, \0), never raw; beyond maxBytes it is cut and ends in "...".
std::string printable(std::string_view text, size_t maxBytes = 200);

}  // namespace zb
