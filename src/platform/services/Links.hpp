#pragma once
#include <optional>
#include <string>

namespace zb::links {

// The store's web pages, where a desktop sends the store links a phone hands to its store app.
inline constexpr const char* kStoreAppPage = "https://play.google.com/store/apps/details?id=";
inline constexpr const char* kStoreSearchPage = "https://play.google.com/store/search?";

// Every byte but letters, digits and "-._~" (and those in `keep`) as %XX: a value that is safe
// inside a link's query.
std::string percentEncode(const std::string& text, const std::string& keep = "");
// A link made safe to hand on: bytes that may not appear in a link (spaces, quotes, controls,
// non-ASCII) become %XX; what already has a meaning in it (":/?#&=%" and the like) stays.
std::string escape(const std::string& link);
// The store's web page for a store-app link ("market://details?id=..." or "market://search?q=..."),
// nothing for any other link.
std::optional<std::string> storeWebPage(const std::string& link);

}  // namespace zb::links
