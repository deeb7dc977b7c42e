/*
 * Vets a store link by its exact form and appends query parameters to one. refusal tests the whole
 * text first, then matches one of the two page prefixes and leaves the rest to isStoreQuery, which
 * hands the id's value to isAppId. withParameter checks nothing itself.
 */
#include "ads/StoreLink.hpp"

#include <array>

const std::string StoreLink::kWebPage = "https://play.google.com/store/apps/details?id=";
const std::string StoreLink::kAppScheme = "market://details?id=";

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isQueryByte(char c) {
    return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '~' || c == '%' || c == '+' || c == '-';
}

// Dotted words of letters, digits and "_", each starting with a letter; at least two words.
bool isAppId(const std::string& id) {
    // True wherever a word has to begin, so an empty id and a leading, doubled or trailing dot all
    // fail. "com.foo" counts two words and passes, "com" only one.
    bool wordStart = true;
    int words = 0;
    for (char c : id) {
        if (c == '.') {
            if (wordStart) return false;
            wordStart = true;
        } else if (wordStart) {
            if (!isLetter(c)) return false;
            wordStart = false;
            ++words;
        } else if (!isLetter(c) && !isDigit(c) && c != '_') {
            return false;
        }
    }
    return !wordStart && words >= 2;
}

// Plain key=value pairs joined by "&", one of them id=APP_ID.
bool isStoreQuery(const std::string& query) {
    bool hasId = false;
    size_t start = 0;
    for (;;) {
        size_t end = query.find('&', start);
        std::string pair = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = pair.find('=');
        // An empty pair has no "=", so a trailing or doubled "&" refuses the link.
        if (eq == std::string::npos || eq == 0) return false;
        // Only the first "=" is exempt, so a second one in a value is refused, as are "/" and "#".
        for (size_t i = 0; i < pair.size(); ++i)
            if (i != eq && !isQueryByte(pair[i])) return false;
        if (pair.compare(0, eq, "id") == 0 && eq == 2) hasId = hasId || isAppId(pair.substr(3));
        if (end == std::string::npos) return hasId;
        start = end + 1;
    }
}

}  // namespace

std::optional<std::string> StoreLink::refusal(const std::string& link) {
    if (link.size() > kMaxLength) return "it is longer than " + std::to_string(kMaxLength) + " bytes";
    if (!link.empty() && link.front() == '-') return "it starts with \"-\"";
    // Unsigned, so that bytes from 0x80 up do not compare as negative and pass for control
    // characters.
    for (unsigned char c : link)
        if (c < 0x20 || c == 0x7f) return std::string("it holds control characters");
    // The pages without their "id=": the query starts right after.
    for (const std::string* page : std::array{&kWebPage, &kAppScheme}) {
        // Drops the three characters of "id=", which lets the id follow other pairs, as in
        // "details?hl=en&id=com.foo".
        const std::string base = page->substr(0, page->size() - 3);
        if (link.compare(0, base.size(), base) == 0 && isStoreQuery(link.substr(base.size()))) return std::nullopt;
    }
    return "it is not a store page of an app (" + kWebPage + "... or " + kAppScheme + "...)";
}

std::string StoreLink::withParameter(const std::string& link, const std::string& parameter) {
    return link + (link.find('?') == std::string::npos ? "?" : "&") + parameter;
}
