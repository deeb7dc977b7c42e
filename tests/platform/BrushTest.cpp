#include <gtest/gtest.h>

#include "platform/ui/Brush.hpp"
#include "platform/ui/Pictures.hpp"

namespace {

int alphaAt(const zb::Texture& t, int x, int y) { return t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4 + 3]; }

// Each shape covers its inside, leaves its outside clear and is smoothed only at its edge;
// a triangle fills whichever way it is wound.
TEST(Brush, ShapesCoverTheirInsideOnly) {
    const zb::Colour red{1, 0, 0, 1};
    struct Case {
        const char* shape;
        zb::Texture picture;
        int inX, inY, outX, outY;
    } cases[] = {
        {"disc", zb::Brush(32, 32).disc(16, 16, 10, red).done(), 16, 16, 2, 2},
        {"box", zb::Brush(32, 32).box(4, 4, 24, 24, 8, red).done(), 16, 5, 4, 4},
        {"ring", zb::Brush(32, 32).ring(16, 16, 8, 12, red).done(), 16, 6, 16, 16},
        {"half ring", zb::Brush(32, 32).ring(16, 16, 8, 12, red, 0, 180).done(), 26, 16, 6, 16},
        // Its widest point is where it passes 90 degrees, not at either end.
        {"arc across a quarter", zb::Brush(64, 64).ring(32, 32, 20, 30, red, 60, 120).done(), 60, 32, 32, 32},
        {"triangle", zb::Brush(32, 32).triangle(4, 4, 28, 4, 4, 28, red).done(), 8, 8, 26, 26},
        {"triangle wound back", zb::Brush(32, 32).triangle(4, 4, 4, 28, 28, 4, red).done(), 8, 8, 26, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(alphaAt(c.picture, c.inX, c.inY), 255);
        EXPECT_EQ(alphaAt(c.picture, c.outX, c.outY), 0);
    }
}

TEST(Pictures, ArePaintedOnceByNameAndUnknownNamesHaveNone) {
    int painted = 0;
    zb::Pictures::add("test-dot", [&] {
        ++painted;
        return zb::Brush(8, 8).disc(4, 4, 3, {1, 1, 1, 1}).done();
    });
    auto first = zb::Pictures::find("test-dot");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 8);
    EXPECT_EQ(zb::Pictures::find("test-dot"), first);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(zb::Pictures::find("no such picture"), nullptr);
    EXPECT_EQ(zb::Pictures::find(""), nullptr);
}

}  // namespace
