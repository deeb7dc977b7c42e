/*
 * Calls Android classes by name through the world's bridge and checks which calls end in a share.
 * The fixture listens at both ends, keeping the trace events of type "share" and the text given to
 * the share handler. A supported send must reach both, and an unsupported call must leave both
 * empty and write a log line.
 */
#include <gtest/gtest.h>

#include "platform/core/World.hpp"

namespace {

using Bridge = zb::AndroidBridge;

struct BridgeWorld : ::testing::Test {
    zb::World w;
    std::vector<nlohmann::json> shares;
    std::string clipboard;
    BridgeWorld() {
        w.trace().addSink([this](const nlohmann::json& e) {
            if (e.value("type", "") == "share") shares.push_back(e);
        });
        w.android().setShareHandler([this](const std::string&, const std::string& text) { clipboard = text; });
    }
    Bridge& android() { return w.android(); }
    // std::get throws if the field holds anything but an object, so a wrong field type fails the
    // test here.
    Bridge::ObjectRef activity() { return std::get<Bridge::ObjectRef>(android().staticField(Bridge::kHostClass, "currentActivity")); }
    // The action is given as the name of a static field and looked up first: "ACTION_SEND" becomes
    // "android.intent.action.SEND", the value seen in the log line below.
    Bridge::ObjectRef intent(const std::string& action, const std::string& type) {
        Bridge::ObjectRef i = android().newObject(Bridge::kIntentClass);
        android().call(i, "setAction", {android().staticField(Bridge::kIntentClass, action)});
        android().call(i, "setType", {type});
        android().call(i, "putExtra", {android().staticField(Bridge::kIntentClass, "EXTRA_TEXT"), std::string("hi")});
        return i;
    }
};

TEST_F(BridgeWorld, APlainTextSendSharesItsTextOnce) {
    android().call(activity(), "startActivity", {intent("ACTION_SEND", "text/plain")});
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].value("text", ""), "hi");
    EXPECT_EQ(shares[0].value("mime", ""), "text/plain");
    EXPECT_EQ(clipboard, "hi");
}

TEST_F(BridgeWorld, WhatIsNotBridgedIsALogLineAndNoShare) {
    EXPECT_EQ(android().newObject("android.os.Vibrator"), nullptr);
    android().call(nullptr, "startActivity", {});
    android().call(activity(), "startActivity", {intent("ACTION_SEND", "image/png")});
    android().call(activity(), "finish", {});
    android().staticField(Bridge::kIntentClass, "ACTION_VIEW");
    EXPECT_TRUE(shares.empty());
    EXPECT_TRUE(clipboard.empty());
    for (const char* line : {"Android bridge: no class android.os.Vibrator", "Android bridge: call of startActivity on no object",
                             "Android bridge: no activity handles android.intent.action.SEND of type image/png",
                             "Android bridge: no method finish on com.vantoria.zembrook.HostActivity"})
        EXPECT_TRUE(w.log().contains(line)) << line;
}

}  // namespace
