/*
 * Drives the notice shown when a save cannot be read, using a world whose preferences live in a
 * temp file. A test first decides whether to write that file, then calls start(), which opens it,
 * loads a scene, asks for the notice and runs one frame. After that the notice is looked up by its
 * object path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/CoreKit.hpp"
#include "platform/prefs/SaveNotice.hpp"
#include "platform/ui/Text.hpp"

namespace {

namespace fs = std::filesystem;

struct SaveNoticeWorld : ::testing::Test {
    zb::World w;
    fs::path file = fs::temp_directory_path() / ("zb-notice-" + std::to_string(getpid()) + ".db");

    SaveNoticeWorld() {
        w.scenes().add("One", [](zb::World&) {});
        w.scenes().add("Two", [](zb::World&) {});
    }
    ~SaveNoticeWorld() override {
        // A prefix match, so files whose names merely extend the save's name are removed too.
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind(file.filename().string(), 0) == 0) fs::remove(entry.path());
    }
    void start() {
        w.setPrefs(zb::Preferences::openFile(file, w.log(), w.trace()));
        w.scenes().loadNow("One");
        zb::SaveNotice::showIfAny(w);
        zb::SaveNotice::showIfAny(w);  // once, however often asked
        w.frame(kStep);
    }
};

TEST_F(SaveNoticeWorld, ASetAsideSaveIsShownOnceInPlainWordsUntilOk) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // start() opens the file.
    std::ofstream(file) << "not a save at all";
    start();
    zb::SceneObject* message = w.find("saveNotice/Backdrop/Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->get<zb::Text>()->text, w.prefs().notice());
    EXPECT_NE(w.prefs().notice().find("starts afresh"), std::string::npos);

    w.scenes().load("Two");
    w.frame(kStep);
    ASSERT_NE(w.find("saveNotice/Backdrop/OK"), nullptr) << "kept across scene loads";
    EXPECT_TRUE(w.ui().tapObject(*w.find("saveNotice/Backdrop/OK")));
    w.frame(kStep);
    EXPECT_EQ(w.find("saveNotice"), nullptr);
}

TEST_F(SaveNoticeWorld, AGoodSaveShowsNothing) {
    start();
    EXPECT_EQ(w.find("saveNotice"), nullptr);
}

}  // namespace
