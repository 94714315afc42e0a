#include "icon_art.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

using ju::icon::Rgba;

bool isFigure(const Rgba& c) { return c.a == 255 && c.b > 150 && c.r < 90 && c.g < 130; }
bool isStair(const Rgba& c) { return c.a == 255 && c.r > 200 && c.g > 90 && c.b < 120; }
bool isSky(const Rgba& c) { return c.a == 255 && c.b > 240 && c.r > 110 && c.g > 170; }

TEST(IconArt, SizesOutsideTheRangeDrawNothing) {
    for (int size : {-1, 0, ju::icon::k_minSize - 1, ju::icon::k_maxSize + 1})
        EXPECT_TRUE(ju::icon::drawIcon(size).empty()) << size;
}

// The installed sizes and the web page's two: at each, the figure, the stair and the sky are all
// there in solid colour (a stroke thinned below a pixel would blur into the sky), the corners are
// (all but) clear and the middle of the edges is opaque.
TEST(IconArt, EverySizeShowsTheFigureTheStairAndTheSky) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 192, 256, 512}) {
        const auto pixels = ju::icon::drawIcon(size);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size * size)) << size;
        int figure = 0, stair = 0, sky = 0;
        for (const Rgba& c : pixels) {
            figure += isFigure(c);
            stair += isStair(c);
            sky += isSky(c);
        }
        const int area = size * size;
        EXPECT_GE(figure * 100, area * 6) << "figure at " << size;
        EXPECT_GE(stair * 100, area * 25) << "stair at " << size;
        EXPECT_GE(sky * 100, area * 20) << "sky at " << size;
        auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * size + x)]; };
        EXPECT_LT(at(0, 0).a, 32) << size;
        EXPECT_LT(at(size - 1, size - 1).a, 32) << size;
        EXPECT_EQ(at(size / 2, 0).a, 255) << size;
        EXPECT_EQ(at(0, size / 2).a, 255) << size;
    }
}

TEST(IconArt, TheFigureLeapsAboveTheStair) {
    // the head is in the sky, the feet over the steps, and the bottom row is all stair
    const int size = 256;
    EXPECT_EQ(ju::icon::regionAt(0.45, 0.17, size), ju::icon::Region::Figure);
    EXPECT_EQ(ju::icon::regionAt(0.10, 0.10, size), ju::icon::Region::Sky);
    EXPECT_EQ(ju::icon::regionAt(0.90, 0.95, size), ju::icon::Region::Stair);
    EXPECT_EQ(ju::icon::regionAt(0.01, 0.01, size), ju::icon::Region::Outside);
}

TEST(IconTool, WritesASquarePngOrRefusesABadSize) {
    const std::filesystem::path out = std::filesystem::path(::testing::TempDir()) / "jumpup-icon-test.png";
    std::filesystem::remove(out);
    const std::string tool = JUMPUP_ICON_TOOL;
    EXPECT_EQ(std::system((tool + " 48 " + out.string()).c_str()), 0);
    int w = 0, h = 0, channels = 0;
    ASSERT_EQ(stbi_info(out.string().c_str(), &w, &h, &channels), 1);
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(channels, 4);
    for (const char* bad : {"15", "48px", "", "9999"}) {
        const std::string command = tool + " '" + bad + "' " + out.string() + " 2>/dev/null";
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2) << bad;
    }
}

}  // namespace
