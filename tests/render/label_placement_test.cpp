// Names over figures stay whole on screen and clear of the panels over the stage.

#include <gtest/gtest.h>

#include "render/label_placement.h"

namespace ju::render {
namespace {

constexpr Vec2 k_screen{720.0f, 1280.0f};
constexpr Vec2 k_name{120.0f, 40.0f};
/// the top bar over the stage and the rating bar at the right edge (pixels from the bottom-left)
const std::vector<PixelRect> k_panels = {{{0, 1060}, {720, 1280}}, {{640, 440}, {700, 860}}};

PixelRect around(Vec2 c, Vec2 s) { return {c - s * 0.5f, c + s * 0.5f}; }

TEST(LabelPlacement, ANameEndsWholeOnScreenAndClearOfEveryPanel) {
    const struct {
        const char* what;
        Vec2 at;
        Vec2 expected;  ///< where it goes (pixels)
    } cases[] = {
        // a name pushed aside keeps a gap of 0.4 of its height (16 px) to the edges and panels
        {"in the clear stays put", {300, 600}, {300, 600}},
        {"cut at the left edge", {20, 600}, {76, 600}},
        {"cut at the bottom", {300, 10}, {300, 36}},
        {"under the top bar goes below it", {360, 1100}, {360, 1024}},
        {"half under the top bar", {360, 1070}, {360, 1024}},
        {"crowding the top bar from below", {360, 1035}, {360, 1024}},
        {"off the left edge inside the top bar, as from the win camera", {-16, 1191}, {76, 1024}},
        {"on the rating bar steps aside", {650, 700}, {564, 700}},
        {"cut at the right edge over the bar", {700, 900}, {644, 900}},
        {"cut at the right edge and pulled onto the bar", {710, 800}, {564, 800}},
    };
    for (const auto& c : cases) {
        Vec2 at = c.at;
        ASSERT_TRUE(placeLabel(at, k_name, k_screen, k_panels)) << c.what;
        EXPECT_NEAR(at.x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, 0.01f) << c.what;
        const PixelRect r = around(at, k_name);
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= k_screen.x && r.max.y <= k_screen.y) << c.what;
        for (const PixelRect& p : k_panels) EXPECT_FALSE(r.overlaps(p)) << c.what;
    }
}

TEST(LabelPlacement, ANameWhosePointIsFarOffScreenIsNotShown) {
    for (Vec2 at : {Vec2(-200, 600), Vec2(1000, 600), Vec2(300, -100), Vec2(300, 1400)}) {
        Vec2 moved = at;
        EXPECT_FALSE(placeLabel(moved, k_name, k_screen, k_panels)) << at.x << "," << at.y;
    }
}

TEST(LabelPlacement, ANameWithNowhereToGoStaysWhereItWas) {
    // a panel over the whole screen leaves no room beside it
    const std::vector<PixelRect> cover = {{{0, 0}, {720, 1280}}};
    Vec2 at{300, 600};
    ASSERT_TRUE(placeLabel(at, k_name, k_screen, cover));
    EXPECT_EQ(at, Vec2(300, 600));
}

}  // namespace
}  // namespace ju::render
