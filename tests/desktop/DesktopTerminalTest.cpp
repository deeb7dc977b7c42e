// What a player's terminal shows of a windowed run: without a sound device, the game's own one
// line saying it plays silently, and nothing of the sound system's own complaints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(DesktopTerminal, WithoutASoundDeviceOnlyOurLineSaysTheGamePlaysSilently) {
    fs::path dir = fs::temp_directory_path() / ("zembrook-terminal-" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};
    std::ofstream(dir / "s.zs") << "frames 1\n";

    // ALSA pointed at a card that is not there, whatever this machine has.
    std::string env = std::getenv("DISPLAY") ? "" : "SDL_VIDEODRIVER=offscreen ";
    env += "SDL_AUDIODRIVER=alsa AUDIODEV=hw:97 ";
    const std::string cmd = env + ZEMBROOK_BINARY + " --prefs " + (dir / "p.db").string() + " --script " +
                            (dir / "s.zs").string() + " >/dev/null 2>" + (dir / "err").string();
    const int status = std::system(cmd.c_str());
    std::vector<std::string> lines;
    std::ifstream err(dir / "err");
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    std::string all;
    for (const auto& line : lines) all += line + '\n';
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (all.find("zembrook: window") != std::string::npos || all.find("OpenGL") != std::string::npos)
            GTEST_SKIP() << "no window: " << all;
        FAIL() << "the run failed:\n" << all;
    }
    ASSERT_EQ(lines.size(), 1u) << all;
    EXPECT_EQ(lines[0].rfind("zembrook: no sound device", 0), 0u) << all;
    EXPECT_NE(lines[0].find("playing silently"), std::string::npos) << all;
}

}  // namespace
