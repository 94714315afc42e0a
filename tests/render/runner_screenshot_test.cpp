// The runner's pictures, taken under the virtual display from its scenario scripts: the loadout
// with the character on its pedestal, the shop, a run in progress on the bending track, the
// second chance and the game over, checked on their pixels where the player would look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "picture.h"
#include "render/play.h"
#include "scenes/game_scenes.h"
#include "temp_folder.h"

namespace {

using ju::test::Picture;

bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }

/// the frame at game time `at` of a script under tests/render/scenarios, at 720 x 1280
Picture take(const char* script, double at, const std::filesystem::path& out) {
    ju::PlayOptions o;
    o.mute = true;
    o.scriptFile = std::string(JUMPUP_SOURCE_DIR) + "/tests/render/scenarios/" + script;
    o.screenshotFile = out;
    o.screenshotAt = at;
    o.streamingAssets = std::string(JUMPUP_SOURCE_DIR) + "/content/streaming";
    EXPECT_EQ(ju::playGame(o, ju::PlayGame{ju::scenes::registerGameScenes, ju::scenes::runnerFirstSceneName()}),
              ju::k_playOk);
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
