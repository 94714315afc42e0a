// The runner's pictures, taken under the virtual display from its scenario scripts: the loadout
// with the character on its pedestal, the shop, a run in progress on the bending track, the
// second chance and the game over, checked on their pixels where the player would look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "picture.h"
#include "render/play.h"
#include "scenes/game_scenes.h"
#include "temp_folder.h"

namespace {

using ju::test::Picture;

bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }

/// the frame at game time `at` of a script under tests/render/scenarios, at 720 x 1280 unless told
Picture take(const char* script, double at, const std::filesystem::path& out, int width = 720, int height = 1280) {
    ju::PlayOptions o;
    o.width = width;
    o.height = height;
    o.mute = true;
    o.scriptFile = std::string(JUMPUP_SOURCE_DIR) + "/tests/render/scenarios/" + script;
    o.screenshotFile = out;
    o.screenshotAt = at;
    o.streamingAssets = std::string(JUMPUP_SOURCE_DIR) + "/content/streaming";
    EXPECT_EQ(ju::playGame(o, ju::scenes::runnerGame()), ju::k_playOk);
    return Picture::load(out);
}

/// the canvas point (x, y from the bottom) in a 720 x 1280 picture
Picture::Rgb canvasAt(const Picture& p, int x, int y) { return p.at(x, 1280 - y); }

bool green(const Picture::Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool red(const Picture::Rgb& c) { return c.r > c.g + 80 && c.r > c.b + 80; }
bool orangeFur(const Picture::Rgb& c) { return c.r > 120 && c.g > 50 && c.g < c.r - 40 && c.b < c.g; }
bool gold(const Picture::Rgb& c) { return c.r > 170 && c.g > 120 && c.b < 90 && c.r > c.b + 110; }

/// pixels of a kind in rows [top, bottom) counted from the picture's top
template <class Kind>
int count(const Picture& p, Kind kind, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < p.width; ++x) n += kind(p.at(x, y)) ? 1 : 0;
    return n;
}

TEST(RunnerScreenshot, TheLoadoutShowsTheCharacterOnItsPedestalAndTheShopItsRows) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    const Picture loadout = take("runner_loadout_shop.txt", 3.0, folder / "loadout.png");
    const Picture shop = take("runner_loadout_shop.txt", 5.0, folder / "shop.png");
    ASSERT_TRUE(loadout.pixels && shop.pixels);
    EXPECT_GT(loadout.colours(), 40u);
    // The character stands between its name and the theme chooser, over the pedestal.
    EXPECT_GT(count(loadout, orangeFur, 330, 600), 2000) << "no character on the pedestal";
    EXPECT_TRUE(green(canvasAt(loadout, 220, 330))) << "the run button is not there";

    // The shop: its close button in the title bar, the items tab lit, a pale first row with its
    // gold coin beside the price.
    EXPECT_TRUE(red(canvasAt(shop, 624, 1224))) << "no close button";
    const auto tab = canvasAt(shop, 30, 1018);
    EXPECT_GT(tab.r, tab.b + 80) << "the open tab is not lit";
    const auto row = canvasAt(shop, 470, 900);
    EXPECT_GT(row.r + row.g + row.b, 650) << "no row at the top of the list";
    EXPECT_GT(count(shop, gold, 330, 700), 300) << "no coins beside the prices";
}

TEST(RunnerScreenshot, TheLoadoutShowsTheCharacterOnItsPedestalAfterEveryWayBack) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    // the pedestal's blue rim and pale top, under the character
    auto rim = [](const Picture::Rgb& c) { return c.b > 150 && c.r < 110 && c.g < 150; };
    auto top = [](const Picture::Rgb& c) { return c.r > 225 && c.g > 225 && c.b > 235; };
    const struct {
        const char* from;
        double at;
    } returns[] = {{"the shop", 5.0}, {"the settings and a data wipe", 8.5}, {"a run's game over", 42.5}};
    for (const auto& r : returns) {
        SCOPED_TRACE(r.from);
        const Picture loadout = take("runner_loadout_returns.txt", r.at, folder / "loadout.png");
        ASSERT_TRUE(loadout.pixels);
        EXPECT_GT(count(loadout, orangeFur, 330, 600), 2000) << "no character on the pedestal";
        EXPECT_GT(count(loadout, rim, 540, 640), 800) << "no pedestal";
        EXPECT_GT(count(loadout, top, 530, 600), 2000) << "no pedestal";
        EXPECT_TRUE(green(canvasAt(loadout, 220, 330))) << "the run button is not there";
    }
}

TEST(RunnerScreenshot, ARunBendsAwayThenTheSecondChanceAndTheGameOverCoverIt) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    const Picture run = take("runner_run_to_game_over.txt", 12.0, folder / "run.png");
    const Picture chance = take("runner_run_to_game_over.txt", 35.0, folder / "chance.png");
    const Picture over = take("runner_run_to_game_over.txt", 37.0, folder / "over.png");
    ASSERT_TRUE(run.pixels && chance.pixels && over.pixels);

    // The run: three red hearts, the runner low in the middle, grass beside the track, and coins
    // ahead; the track's far end drops below the horizon instead of running up to it.
    EXPECT_TRUE(red(canvasAt(run, 470, 1150))) << "no heart";
    EXPECT_GT(count(run, orangeFur, 780, 1000), 3000) << "no runner";
    EXPECT_GT(count(run, green, 560, 1280), 20000) << "no grass beside the track";
    EXPECT_GT(count(run, gold, 460, 560), 30) << "no coins ahead";
    // Flat, the ground would reach the horizon about row 290; bent, it drops away near row 510.
    EXPECT_EQ(count(run, green, 0, 480), 0) << "the ground runs up to the horizon: no bend";

    // The second chance: the offer over a darkened run; the buy button greyed with no premium.
    const auto offer = canvasAt(chance, 200, 680);
    EXPECT_GT(offer.b, offer.g + 30) << "no premium button";
    const auto dark = canvasAt(chance, 20, 30);
    EXPECT_LT(dark.r + dark.g + dark.b, 200) << "the run is not darkened";

    // The game over: the player's gold row on the board, and the run-again button.
    const auto playerRow = canvasAt(over, 90, 892);
    EXPECT_GT(playerRow.r, 200);
    EXPECT_GT(playerRow.g, 160);
    EXPECT_LT(playerRow.b, 100) << "no gold player row under the board's title";
    EXPECT_TRUE(green(canvasAt(over, 200, 460))) << "no run-again button";
}

TEST(RunnerScreenshot, ThePhonesSmallestTextIsReadableAndWrapsInsteadOfLeavingTheScreen) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    // The terms' body line, the smallest text of the runner, on a phone 390 px wide.
    const Picture terms = take("runner_run_to_game_over.txt", 0.3, folder / "terms.png", 390, 844);
    ASSERT_TRUE(terms.pixels);
    auto ink = [](const Picture::Rgb& c) { return c.r > 150 && c.g > 150 && c.b > 150; };
    // rows between the title and the first button that carry the body's light text
    int first = -1, last = -1, leftmost = terms.width, rightmost = -1;
    for (int y = 260; y < 380; ++y)
        for (int x = 0; x < terms.width; ++x)
            if (ink(terms.at(x, y))) {
                if (first < 0) first = y;
                last = y;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    ASSERT_GE(first, 0) << "no body text under the title";
    // 14 px text: its first line alone, capitals to descenders, is 12 rows or more
    int lineEnd = first;
    while (lineEnd + 1 < 380 && count(terms, ink, lineEnd + 1, lineEnd + 2) > 0) ++lineEnd;
    EXPECT_GE(lineEnd - first + 1, 12) << "the body text is too small to read on a phone";
    EXPECT_GT(last, lineEnd) << "the long line did not wrap";
    EXPECT_GT(leftmost, 0) << "the body text runs off the screen's left edge";
    EXPECT_LT(rightmost, terms.width - 1) << "the body text runs off the screen's right edge";
}

TEST(RunnerScreenshot, TheTrackNeverShowsTheSkyBelowItOrThroughItsJoints) {
    if (!hasDisplay()) GTEST_SKIP() << "no display (CI runs this under xvfb-run)";
    ju::test::TempFolder folder;
    // the countdown (the runner on the first segment's near edge), the run at its first segments'
    // ends, and further on, where passed segments have gone behind the runner
    auto sky = [](const Picture::Rgb& c) { return c.b > 170 && c.b > c.r + 25 && c.g > c.r; };
    for (const double at : {4.2, 8.0, 12.0, 20.0}) {
        const Picture run = take("runner_run_to_game_over.txt", at, folder / "run.png");
        ASSERT_TRUE(run.pixels);
        // everything below the horizon's band is track, ground or runner
        EXPECT_EQ(count(run, sky, 700, 1280), 0) << "the sky shows under the track at " << at << " s";
    }
}

}  // namespace
