/*
 * Escapes text for links and turns store-app links into web pages. Both escapers walk the bytes,
 * copy the allowed ones and write the rest as %XX; they differ in which reserved characters pass.
 */
#include "platform/services/Links.hpp"

#include <cstdio>
#include <string_view>

namespace zb::links {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The reserved characters of a link and the percent sign of an escape already made.
bool meaningful(unsigned char c) { return std::string_view(":/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos; }

void appendEscaped(std::string& out, unsigned char c) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    out += buf;
}

}  // namespace

std::string percentEncode(const std::string& text, const std::string& keep) {
    std::string out;
    for (unsigned char c : text)
        if (unreserved(c) || keep.find(static_cast<char>(c)) != std::string::npos) out += static_cast<char>(c);
        else appendEscaped(out, c);
    return out;
}

std::string escape(const std::string& link) {
    std::string out;
    // The percent sign passes here, so "a%20b" stays as it is, while percentEncode with nothing to
    // keep makes it "a%2520b".
    for (unsigned char c : link)
        if (unreserved(c) || meaningful(c)) out += static_cast<char>(c);
        else appendEscaped(out, c);
    return out;
}

std::optional<std::string> storeWebPage(const std::string& link) {
    constexpr std::string_view kDetails = "market://details?id=", kSearch = "market://search?";
    // Searching backwards from position 0 matches only a prefix; whatever follows it, further
    // parameters included, is appended unchanged.
    if (link.rfind(kDetails, 0) == 0) return kStoreAppPage + link.substr(kDetails.size());
    if (link.rfind(kSearch, 0) == 0) return kStoreSearchPage + link.substr(kSearch.size());
    return std::nullopt;
}

}  // namespace zb::links
