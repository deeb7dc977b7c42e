/*
 * Feeds a table of links to System::openUrl and checks two results for each: whether the link
 * opener was called, and whether the trace recorded a refusal. A fresh trace, event list and
 * System per link keep one case from affecting the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/services/System.hpp"

namespace {

// Only a well-formed link reaches the desktop's handler; the rest are traced as refused.
TEST(SystemLinks, OnlyWellFormedLinksReachTheHandler) {
    const struct {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://example.org/games?id=zembrook", true},
        {"http://example.org", true},
        {"mailto:team@example.org?subject=Zembrook&body=Hello%20there", true},
        {"market://details?id=com.example.zembrook", true},  // the handler judges other schemes
        {"https://example.org/a\nb", false},
        {"https://example.org/a\r\nSet-Cookie:x", false},
        {"https://example.org/\x1b[31m", false},
        {"https://example.org/\a", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/a\tb", false},
        {"https://example.org/a b", false},
        {"https://example.org/" + std::string(100 * 1024, 'a'), false},
        {"https:///nohost", false},
        {"https:example.org", false},
        {"mailto:team@example.org?attach=/etc/passwd", false},
        {"mailto:team@example.org?subject=hi&Attachment=~/.ssh/id_rsa", false},
        {"no scheme", false},
    };
    for (const auto& c : cases) {
        zb::Trace trace;
        std::vector<nlohmann::json> events;
        trace.addSink([&](const nlohmann::json& e) { events.push_back(e); });
        zb::System system(trace);
        std::vector<std::string> opened;
        // The opener only records the link, so the test launches nothing on the machine that runs
        // it.
        system.setLinkOpener([&](const std::string& url) { opened.push_back(url); });
        system.openUrl(c.url);
        // Cut to 80 characters because one case is over 100 KiB long and would flood a failure
        // message.
        SCOPED_TRACE(c.url.substr(0, 80));
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // One event is expected whether the link opens or not; the assertion stops here on an
        // empty list, before events[0] is read.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].contains("refused"), !c.opens) << events[0].dump();
    }
}

}  // namespace
