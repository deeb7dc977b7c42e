/*
 * Vets and opens links, records a quit request and saves screen captures, reporting each to the
 * trace. openUrl puts a link through linkProblem first, and only one with an empty answer is
 * recorded and given to the opener. Both opener and capturer are optional; without them the calls
 * still trace.
 */
#include "platform/services/System.hpp"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/services/Printable.hpp"

namespace zb {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string webLinkProblem(const std::string& url, size_t schemeEnd) {
    if (url.compare(schemeEnd, 3, "://") != 0) return "a web link is scheme://host/...";
    const size_t hostStart = schemeEnd + 3, hostEnd = url.find_first_of("/?#", hostStart);
    if (url.substr(hostStart, hostEnd - hostStart).empty()) return "it names no host";
    return {};
}

// A mail link may fill in the message, never attach files or pick other headers.
std::string mailLinkProblem(const std::string& url) {
    static constexpr std::array<const char*, 5> kFields = {"to", "cc", "bcc", "subject", "body"};
    size_t query = url.find('?');
    // Each pass starts at the separator before a field. For "mailto:a?subject=Hi&attach=x" the
    // first finds "subject" and the second refuses "attach". An empty field, as after a trailing
    // "?", is not in the list and is refused too.
    while (query != std::string::npos) {
        const size_t end = url.find('&', query + 1);
        const std::string field = url.substr(query + 1, end == std::string::npos ? end : end - query - 1);
        const std::string name = lower(field.substr(0, field.find('=')));
        if (std::find(kFields.begin(), kFields.end(), name) == kFields.end())
            return "a mail link may not carry \"" + name + "\"";
        query = end;
    }
    return {};
}

}  // namespace

std::string System::linkProblem(const std::string& url) {
    if (url.size() > kMaxLinkBytes) return "it is longer than " + std::to_string(kMaxLinkBytes) + " bytes";
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f) return "it holds a space, a control character or a byte beyond ASCII";
    const size_t colon = url.find(':');
    // Without a colon this takes the whole text, which the next line then refuses.
    const std::string scheme = lower(url.substr(0, colon));
    if (colon == std::string::npos || scheme.empty()) return "it has no scheme";
    if (scheme == "http" || scheme == "https") return webLinkProblem(url, colon);
    if (scheme == "mailto") return mailLinkProblem(url);
    return {};
}

void System::openUrl(const std::string& url) {
    if (std::string problem = linkProblem(url); !problem.empty()) {
        // A refused link may hold control bytes or be very long, so it is traced in printable
        // form, cut at 300 bytes.
        trace_.emit({{"type", "url"}, {"url", printable(url, 300)}, {"refused", problem}});
        return;
    }
    trace_.emit({{"type", "url"}, {"url", url}});
    opened_.push_back(url);
    if (opener_) opener_(url);
}

void System::quit() {
    trace_.emit({{"type", "quit"}});
    quitRequested_ = true;
}

std::string System::capturePath(const std::string& name) const {
    std::filesystem::path target(name);
    // An absolute name keeps its own folder, whatever the capture directory is.
    if (target.is_relative() && !captureDirectory_.empty()) target = captureDirectory_ / target;
    return target.string();
}

bool System::captureScreen(const std::string& path) {
    const std::string target = capturePath(path);
    bool written = false;
    if (capturer_) {
        std::error_code ignored;  // a folder that cannot be made shows as a failed write
        if (std::filesystem::path(target).has_parent_path())
            std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
        written = capturer_(target);
    }
    trace_.emit({{"type", "screenshot"}, {"file", target}, {"written", written}});
    return written;
}

}  // namespace zb
