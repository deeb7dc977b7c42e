/*
 * Checks two separate behaviours in bare worlds: repainting the ground's layers by key, and saving
 * numbered screenshots by key. Keys are queued into the world's input and take effect when a frame
 * runs, so each test alternates the two and then reads the terrain weights, the log or the files
 * on disk. Painting moves weight from one layer to another and so depends on what earlier keys
 * left on the ground.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/World.hpp"
#include "platform/terrain/Terrain.hpp"
#include "player/TakeScreenshot.hpp"
#include "player/TerrainTextureChanger.hpp"

using namespace zb;

namespace {

constexpr float kStep = 1.0f / 60;

struct Painter {
    // Must stay the first member: the references below are made from it in order, and the data
    // comes from the terrain.
    World w;
    Terrain& terrain = w.create("Terrain").add<Terrain>(4, 3, 2.0f);
    TerrainTextureChanger& painter = w.create("Painter").add<TerrainTextureChanger>();
    TerrainData& data = terrain.terrainData();

    Painter() {
        // The terrain is handed over before the first frame, so the painter has it whenever its
        // frame code runs.
        painter.terrain = terrain;
        w.frame(kStep);
    }
    // One known cell: 0.3 green, 0.6 rock.
    void knownCell() {
        // The block is one cell wide and high, so its own indices are 0, 0. The weights add up to
        // 0.9 on purpose: 0.6 must read back as it is, not scaled to a sum of 1.
        LayerWeights cell = data.layerWeights(2, 1, 1, 1);
        cell.at(0, 0, 0) = 0.3f, cell.at(0, 0, 3) = 0.6f;
        data.setLayerWeights(2, 1, cell);
    }
    void key(Key k, bool down) {
        w.input().queueKey(k, down);
        w.frame(kStep);
    }
    // Press and release each get a frame of their own, which keys that act on the release, such as
    // G, depend on.
    void press(Key k) { key(k, true), key(k, false); }
};

// P moves layer 0 into layer 3 and keeps the larger weight: 0.3 and 0.6 give 0.6, not 0.9. O moves
// it back, so green ends at 0.6 and its former 0.3 is lost; the keys do not undo each other.
TEST(TerrainTextureChanger, PThenOOnAKnownCellTakesTheLargerWeightAndEmptiesTheSource) {
    Painter p;
    p.knownCell();
    p.press(Key::P);
    EXPECT_FLOAT_EQ(p.data.weight(2, 1, 0), 0);
    EXPECT_FLOAT_EQ(p.data.weight(2, 1, 3), 0.6f);
    EXPECT_FLOAT_EQ(p.data.weight(0, 0, 3), 1);  // a bare cell is now all rock
    p.press(Key::O);
    EXPECT_FLOAT_EQ(p.data.weight(2, 1, 0), 0.6f);
    EXPECT_FLOAT_EQ(p.data.weight(2, 1, 3), 0);
    EXPECT_TRUE(p.w.log().contains("ssdd"));
}

TEST(TerrainTextureChanger, EachKeyPaintsTheWholeGroundOneLayer) {
    const struct {
        Key key;
        int layer;
    } cases[] = {{Key::J, 2}, {Key::N, 1}, {Key::P, 3}, {Key::O, 0}};
    // One painter serves all rows without a reset, so each key must also clear the layer the row
    // before it left: N takes over from layer 2, P from 1, O from 3.
    Painter p;
    for (const auto& c : cases) {
        p.press(c.key);
        for (int layer = 0; layer < 4; ++layer)
            EXPECT_FLOAT_EQ(p.data.weight(3, 2, layer), layer == c.layer ? 1 : 0) << Input::nameOf(c.key);
    }
}

TEST(TerrainTextureChanger, SpacePaintsGreenRockAndGNotCBringsItBack) {
    Painter p;
    p.press(Key::Space);
    EXPECT_FLOAT_EQ(p.data.weight(1, 1, 3), 1);
    p.press(Key::C);  // the camera's key: the ground stays
    EXPECT_FLOAT_EQ(p.data.weight(1, 1, 3), 1);
    p.key(Key::G, true);
    EXPECT_FLOAT_EQ(p.data.weight(1, 1, 3), 1);  // on the release, not the press
    p.key(Key::G, false);
    EXPECT_FLOAT_EQ(p.data.weight(1, 1, 0), 1);
    EXPECT_FLOAT_EQ(p.data.weight(1, 1, 3), 0);
}

// Moving a layer into itself is a special case, since emptying the source afterwards would wipe
// the weights just kept.
TEST(TerrainTextureChanger, ALayerIntoItselfKeepsItsWeightsAndUnknownLayersAreRefused) {
    Painter p;
    p.knownCell();
    TerrainTextureChanger::UpdateTerrainTexture(p.data, 3, 3);
    EXPECT_FLOAT_EQ(p.data.weight(2, 1, 3), 0.6f);
    // The revision tells a refused call from one that writes the same values again. The pair 7, 7
    // is both equal and out of range.
    const uint64_t revision = p.data.weightRevision();
    for (auto [from, to] : {std::pair{4, 0}, std::pair{0, -1}, std::pair{7, 7}}) {
        TerrainTextureChanger::UpdateTerrainTexture(p.data, from, to);
        EXPECT_EQ(p.data.weightRevision(), revision);
    }
    EXPECT_TRUE(p.w.log().contains("Terrain layer 4 or 0 is not one of 0 to 3; nothing was painted"));
}

// The lines follow real repaints, not frames or presses: P held for ten seconds and pressed again
// later gives one, and O, which changes the ground, gives the second.
TEST(TerrainTextureChanger, ItsLinesAreWrittenOnceNotEveryFrame) {
    Painter p;
    p.key(Key::P, true);
    for (int i = 0; i < 600; ++i) p.w.frame(kStep);  // ten seconds holding P
    p.key(Key::P, false);
    for (int i = 0; i < 600; ++i) p.w.frame(kStep);
    p.press(Key::P);  // all rock already: nothing to repaint
    const auto& lines = p.w.log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "s"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ssdd"), 1);
    p.press(Key::O);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ssdd"), 2);
}

TEST(TakeScreenshot, F9WritesTheNextFreeNumberAndNeverOverwrites) {
    // The process id in the name keeps test programs running side by side out of each other's
    // files.
    const auto dir = std::filesystem::temp_directory_path() / ("zembrook-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* name : {"screenshot1.png", "screenshot2.png"}) std::ofstream(dir / name) << "kept";

    World w;
    w.system().setCaptureDirectory(dir.string());
    // Stands in for the real capture: it writes "new" and reports whether that worked, so an
    // overwritten file would no longer read "kept".
    w.system().setScreenCapturer([](const std::string& path) { return static_cast<bool>(std::ofstream(path) << "new"); });
    auto& shots = w.create("Shots").add<TakeScreenshot>();
    for (int i = 0; i < 2; ++i) {
        w.input().queueKey(Key::F9, true);
        w.frame(kStep);
        w.input().queueKey(Key::F9, false);
        w.frame(kStep);
    }
    // Numbers 1 and 2 are taken, so the two presses use 3 and 4, and the count holds the last
    // number used.
    EXPECT_EQ(shots.screenshotCount, 4);
    for (const char* name : {"screenshot1.png", "screenshot2.png"}) {
        std::ifstream in(dir / name);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "kept") << name;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "screenshot3.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "screenshot4.png"));
    EXPECT_TRUE(w.log().contains("Screenshot saved as " + (dir / "screenshot3.png").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
