#pragma once
#include <optional>
#include <string>

// The store links a promotion tile may open: the store's web page for an app id
// ("https://play.google.com/store/apps/details?id=..."), or the same page in the store's own
// scheme ("market://details?id=..."). A remote feed names them, so nothing else gets through.
class StoreLink {
public:
    static constexpr size_t kMaxLength = 2048;
    static const std::string kWebPage;    // followed by the app id
    static const std::string kAppScheme;  // followed by the app id

    // Why a link is refused; nothing when it is a store link of the expected form.
    static std::optional<std::string> refusal(const std::string& link);
    // The link with a query parameter added: after "&" when it has a query, else after "?".
    static std::string withParameter(const std::string& link, const std::string& parameter);
};
