// The window's pictures of the game, taken under the virtual display: the main menu, the
// contest before the start, the win camera after a clean try and the loss page, checked on
// their pixels where the player would look.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include "picture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "render/frame_renderer.h"
#include "render/play.h"
#include "scenes/game_scenes.h"
#include "temp_folder.h"

namespace {

using ju::test::Picture;

bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }

enum class Bulb { Slot, Green, Red };

struct Shot {
    const char* name;
    const char* script;  ///< under tests/render/scenarios, or nullptr for the app's own start
    double at;
    int width, height;
    Bulb firstUserBulb;  ///< what the first bulb of the user's row shows
};

class Screenshot : public ::testing::TestWithParam<Shot> {};

Picture take(const Shot& s, const std::filesystem::path& out) {
    ju::PlayOptions o;
    o.width = s.width;
    o.height = s.height;
    o.mute = true;
    if (s.script) o.scriptFile = std::string(JUMPUP_SOURCE_DIR) + "/tests/render/scenarios/" + s.script;
    o.screenshotFile = out;
    o.screenshotAt = s.at;
    o.streamingAssets = std::string(JUMPUP_SOURCE_DIR) + "/content/streaming";
    EXPECT_EQ(ju::playGame(o, ju::scenes::contestGame()), ju::k_playOk);
    return Picture::load(out);
}

TEST_P(Screenshot, ShowsTheScreenWithItsBulbs) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    const Shot& s = GetParam();
    ju::test::TempFolder folder;
    const Picture p = take(s, folder / "shot.png");
    ASSERT_TRUE(p.pixels) << "no PNG written";
    EXPECT_EQ(p.width, s.width);
    EXPECT_EQ(p.height, s.height);
    EXPECT_GT(p.colours(), 40u) << "the frame is blank or nearly so";

    // The first user bulb sits 150 canvas units below the top and 56 from the left; the UI area
    // takes the window's shape (between 3:4 and 9:21) and fits it, centred.
    const ju::Vec2 area = ju::render::uiAreaFor(s.width, s.height);
    const float scale = std::min(s.width / area.x, s.height / area.y);
    const float left = (s.width - area.x * scale) / 2, top = (s.height - area.y * scale) / 2;
    // A little above the bulb's centre: inside the disc, clear of the check or cross mark.
    const auto c = p.at(static_cast<int>(left + 56 * scale), static_cast<int>(top + (150 - 18) * scale));
    switch (s.firstUserBulb) {
        case Bulb::Green:
            EXPECT_GT(c.g, c.r + 60) << "not a green bulb: " << c.r << "," << c.g << "," << c.b;
            EXPECT_GT(c.g, c.b + 60);
            break;
        case Bulb::Red:
            EXPECT_GT(c.r, c.g + 60) << "not a red bulb: " << c.r << "," << c.g << "," << c.b;
            EXPECT_GT(c.r, c.b + 60);
            break;
        case Bulb::Slot:
            EXPECT_LT(std::abs(c.r - c.g), 40) << "an unlit slot should be grey: " << c.r << "," << c.g << "," << c.b;
            break;
    }
}

// The main menu has no bulbs: its case only asks for a drawn picture.
TEST(Screenshot, MainMenuIsDrawn) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    const Picture p = take(Shot{"MainMenu", "main_menu.txt", 3.0, 720, 1280, Bulb::Slot}, folder / "menu.png");
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.colours(), 20u);
}

/// pixels of the character's or the fallen figure's blue: far bluer than the sky's pale blue
struct FigureBlue {
    int count = 0;
    double meanRow = 0.0;
};
FigureBlue figureBlue(const Picture& p, int fromRow, int toRow) {
    FigureBlue f;
    double rows = 0.0;
    for (int y = fromRow; y < toRow && y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const auto c = p.at(x, y);
            if (c.r < 100 && c.b > 150 && c.b - c.g > 60 && c.b - c.r > 110) {
                ++f.count;
                rows += y;
            }
        }
    if (f.count > 0) f.meanRow = rows / f.count;
    return f;
}

/// the stage's part of a 720x1280 frame: under the top bar and the menu button, over the controls
constexpr int k_stageTop = 290, k_stageBottom = 790;

TEST(Screenshot, MidJumpTheCharacterIsInTheAirAndInSight) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    const Picture before =
        take(Shot{"Before", "contest_before_start.txt", 0.5, 720, 1280, Bulb::Slot}, folder / "before.png");
    const Picture air = take(Shot{"Air", "contest_clean_try.txt", 1.8, 720, 1280, Bulb::Slot}, folder / "air.png");
    ASSERT_TRUE(before.pixels && air.pixels);
    const FigureBlue standing = figureBlue(before, k_stageTop, k_stageBottom);
    const FigureBlue flying = figureBlue(air, k_stageTop, k_stageBottom);
    EXPECT_GT(standing.count, 40) << "the character on its mark is not in sight";
    EXPECT_GT(flying.count, 40) << "the character in the air is not in sight";
    EXPECT_LT(flying.meanRow, standing.meanRow - 120) << "the character is not shown high over its mark";
    // The jump key has gone with the release and nothing is left over its place: the backdrop
    // there matches the backdrop between the pad and the key on the same row.
    const auto key = air.at(720 - 170, 1280 - 190), gap = air.at(365, 1280 - 190);
    EXPECT_LT(std::abs(key.r - gap.r) + std::abs(key.g - gap.g) + std::abs(key.b - gap.b), 24)
        << "something is left over the jump key after the release";
}

TEST(Screenshot, AFallShowsTheFallenFigureAndTheRedBulb) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    const Picture p = take(Shot{"Fall", "contest_four_falls.txt", 2.4, 720, 1280, Bulb::Red}, folder / "fall.png");
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(figureBlue(p, k_stageTop, k_stageBottom).count, 60) << "the fallen figure is not in sight";
    const auto bulb = p.at(56, 150 - 18);
    EXPECT_GT(bulb.r, bulb.g + 60) << "the first bulb is not red";
}

TEST(Screenshot, TheWinPageShowsTheUsersFigureOnThePodium) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    const Picture p = take(Shot{"Win", "contest_four_clean.txt", 25.0, 720, 1280, Bulb::Green}, folder / "win.png");
    ASSERT_TRUE(p.pixels);
    // Between the score board and the verdict: the winner in the user's blue.
    EXPECT_GT(figureBlue(p, 440, 800).count, 2000) << "no figure in the user's colours on the podium";
}

TEST(Screenshot, TheNamePageAndTheHelpPageCoverWhatIsBehindThem) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    // The first start's name page over the main menu: neither the menu's sky nor its white title
    // shows through where the title is.
    const Picture name = take(Shot{"Name", "first_start.txt", 3.0, 720, 1280, Bulb::Slot}, folder / "name.png");
    ASSERT_TRUE(name.pixels);
    int bright = 0;
    for (int y = 240; y < 320; ++y)
        for (int x = 160; x < 560; ++x) {
            const auto c = name.at(x, y);
            if (c.r + c.g + c.b > 400) ++bright;
        }
    EXPECT_EQ(bright, 0) << "the main menu shows through the name page";
    // The help page in the menu: none of the menu's blue page buttons beside or under it (the
    // user's blue countdown above the menu aside).
    const Picture help = take(Shot{"Help", "contest_menu_help.txt", 2.0, 720, 1280, Bulb::Slot}, folder / "help.png");
    ASSERT_TRUE(help.pixels);
    EXPECT_LT(figureBlue(help, 180, 1180).count, 200) << "the menu's buttons show with the help page open";
}

/// the hazard plate's teal
int plateTeal(const Picture& p) {
    int n = 0;
    for (int y = k_stageTop; y < k_stageBottom; ++y)
        for (int x = 0; x < p.width; ++x) {
            const auto c = p.at(x, y);
            if (c.r < 90 && c.g > 110 && c.b > 120 && std::abs(c.g - c.b) < 45) ++n;
        }
    return n;
}

TEST(Screenshot, LevelFourSlidesAVisiblePlateAndLevelSixShowsItsOwn) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    // Before the start nothing else moves: what differs between the two frames is the slide.
    const Picture a = take(Shot{"L4a", "contest_level_four.txt", 0.2, 720, 1280, Bulb::Slot}, folder / "a.png");
    const Picture b = take(Shot{"L4b", "contest_level_four.txt", 0.9, 720, 1280, Bulb::Slot}, folder / "b.png");
    const Picture six = take(Shot{"L6", "contest_level_six.txt", 1.0, 720, 1280, Bulb::Slot}, folder / "six.png");
    const Picture one = take(Shot{"L1", "contest_before_start.txt", 0.5, 720, 1280, Bulb::Slot}, folder / "one.png");
    ASSERT_TRUE(a.pixels && b.pixels && six.pixels && one.pixels);
    EXPECT_GT(plateTeal(a), 3000) << "the sliding plate does not stand out from the floor";
    EXPECT_GT(plateTeal(six), 3000) << "the shaking plate does not stand out from the floor";
    EXPECT_LT(plateTeal(one), 300) << "level 1 shows a hazard plate";
    int moved = 0;
    for (int y = k_stageTop; y < k_stageBottom; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++moved;
        }
    EXPECT_GT(moved, 400) << "the slide is not visible as a moving region";
}

TEST(Screenshot, NoFrameOfTheLaunchIsEntirelyBlack) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    // the title, half way into the fade, and the last frame before the menu loads
    for (double at : {0.5, 1.5, 1.97}) {
        const Picture p = take(Shot{"Launch", "launch.txt", at, 360, 640, Bulb::Slot}, folder / "launch.png");
        ASSERT_TRUE(p.pixels);
        int lit = 0;
        for (int y = 0; y < p.height; y += 2)
            for (int x = 0; x < p.width; x += 2) {
                const auto c = p.at(x, y);
                if (std::max({c.r, c.g, c.b}) >= 6) ++lit;
            }
        EXPECT_GT(lit, 1000) << "the launch is black at " << at << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Contest, Screenshot,
                         ::testing::Values(Shot{"BeforeStart", "contest_before_start.txt", 0.5, 720, 1280, Bulb::Slot},
                                           Shot{"CleanTry", "contest_clean_try.txt", 3.4, 720, 1280, Bulb::Green},
                                           // a smaller window of another shape: the canvas scales and keeps its anchors
                                           Shot{"CleanTryInAWideWindow", "contest_clean_try.txt", 3.4, 600, 600,
                                                Bulb::Green},
                                           Shot{"LossPage", "contest_four_falls.txt", 26.0, 720, 1280, Bulb::Red}),
                         [](const ::testing::TestParamInfo<Shot>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(UiArea, FollowsTheScreensShapeFrom3By4To9By21) {
    struct Case {
        int width, height;
        ju::Vec2 area;
    };
    const Case cases[] = {
        {720, 1280, {720.0f, 1280.0f}},  // 9:16, the reference canvas
        {1170, 2532, {720.0f, 2532.0f * 720.0f / 1170.0f}},
        {360, 800, {720.0f, 1600.0f}},
        {1080, 2520, {720.0f, 1680.0f}},  // 9:21
        {1080, 3000, {720.0f, 1680.0f}},  // taller still: bands above and below
        {768, 1024, {960.0f, 1280.0f}},   // 3:4
        {1280, 720, {960.0f, 1280.0f}},   // wider still: bands beside
    };
    for (const Case& c : cases) {
        const ju::Vec2 area = ju::render::uiAreaFor(c.width, c.height);
        EXPECT_FLOAT_EQ(area.x, c.area.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(area.y, c.area.y) << c.width << "x" << c.height;
        // within the two limits the area fills the screen exactly
        const ju::render::CanvasFit fit = ju::render::CanvasFit::of(c.width, c.height, area);
        if (c.height * 9 <= c.width * 21 && c.height * 3 >= c.width * 4) {
            EXPECT_NEAR(fit.origin.x, 0.0f, 0.01f) << c.width << "x" << c.height;
            EXPECT_NEAR(fit.origin.y, 0.0f, 0.01f) << c.width << "x" << c.height;
        }
    }
}

}  // namespace
