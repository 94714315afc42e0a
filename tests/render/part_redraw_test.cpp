// A screen where only some shapes move (the cup turning over the win page, the character turning
// on the loadout) is drawn again only where they are; the frame put together that way is the
// frame drawn whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "render/frame_view.h"
#include "render/window_present.h"
#include "scripted_screen.h"

namespace {

struct Case {
    const char* name;
    const char* script;
    double at;     ///< s into the script
    bool inPlace;  ///< drawn again in the window's own buffer, not in a kept picture
};

class PartRedraw : public ::testing::TestWithParam<Case> {};

TEST_P(PartRedraw, DrawsOnlyWhereShapesMovedAndMatchesTheWholeFrame) {
    const Case& c = GetParam();
    ju::render::FrameView view;
    std::string error;
    if (!view.open(360, 640, &error)) GTEST_SKIP() << "no GL: " << error;
    view.setDrawInPlace(c.inPlace);
    ju::test::ScriptedScreen screen(c.script, c.at);
    ASSERT_EQ(screen.error(), "");
    ju::Engine& engine = screen.engine();
    int drawn = 0;
    for (int frame = 0; frame < 90; ++frame) {
        engine.runFrame();
        if (view.drawIfChanged(engine)) ++drawn;
    }
    EXPECT_GE(drawn, 80) << "it moves all the time";
    EXPECT_GE(view.partDraws(), drawn - 2) << "the first changing frame is drawn whole, the rest in part";
    const std::vector<unsigned char> inParts = view.pixels();
    view.draw(engine);
    const std::vector<unsigned char> whole = view.pixels();
    ASSERT_EQ(inParts.size(), whole.size());
    // The software rasteriser may shade a gradient a step of 1/255 off along the edge of a clip:
    // anything left over from an earlier frame would be off by far more.
    int worst = 0;
    for (size_t i = 0; i < whole.size(); ++i) worst = std::max(worst, std::abs(int(inParts[i]) - int(whole[i])));
    EXPECT_LE(worst, 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, PartRedraw,
                         ::testing::Values(Case{"win page", "contest_four_clean.txt", 26.0, false},
                                           Case{"runner loadout", "runner_loadout_still.txt", 3.5, false},
                                           Case{"win page in place", "contest_four_clean.txt", 26.0, true},
                                           Case{"runner loadout in place", "runner_loadout_still.txt", 3.5, true}),
                         [](const auto& info) {
                             return std::string(info.param.script).substr(0, 10) +
                                    (info.param.inPlace ? "InPlace" : "");
                         });

}  // namespace

namespace {

// Frames go to the screen by an unpaced partial copy only under a software rasteriser; every GPU
// driver keeps its vsynced swap.
TEST(WindowPresenter, OnlySoftwareRasterisersPresentByCopy) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ju::render::isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

}  // namespace
