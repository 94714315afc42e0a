// The runner's small screen components: the power-up icon's bar, the terms screen, the start
// button and the link opener.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "runner/run/consumable.h"
#include "runner/runner_fixture.h"
#include "runner/ui/licence_displayer.h"
#include "runner/ui/menu_buttons.h"
#include "runner/ui/open_url.h"
#include "runner/ui/powerup_icon.h"

namespace ju::runner {
namespace {

/// A power-up whose running time the test sets.
class TimedPowerup final : public ConsumableOf<TimedPowerup> {
public:
    static constexpr const char* k_className = "TimedPowerup";
    ConsumableType GetConsumableType() const override { return ConsumableType::COIN_MAG; }
    std::string GetConsumableName() const override { return "Timed"; }
    int GetPrice() const override { return 0; }
    int GetPremiumCost() const override { return 0; }
    // Writes the inherited elapsed time directly, so a case can stand at 4 of 8 seconds without
    // stepping through them.
    void setTimeActive(float seconds) { m_SinceStart = seconds; }
};

TEST(PowerupIconTest, TheBarShowsTheShareOfTimeLeft) {
    test::RunnerWorld runner;
    TimedPowerup* powerup = nullptr;
    PowerupIcon* icon = nullptr;
    runner.load([&](Scene& scene) {
        powerup = &scene.createObject("Magnet").addComponent<TimedPowerup>();
        powerup->duration = 8.0f;
        powerup->icon = "magnet_icon";
        Object& o = scene.createObject("PowerupIcon");
        icon = &o.addComponent<PowerupIcon>();
        icon->icon = &scene.createObject("Icon", &o).addComponent<Image>();
        icon->slider = &scene.createObject("Slider", &o).addComponent<Slider>();
        icon->linkedConsumable = powerup;
    });
    // The bar is expected to show 1 - elapsed / duration: 4 of 8 seconds gives 0.5. The last row
    // has no duration to divide by and must come out as an empty bar.
    const struct {
        float duration, elapsed, shown;
    } cases[] = {{8.0f, 0.0f, 1.0f}, {8.0f, 4.0f, 0.5f}, {8.0f, 8.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        powerup->duration = c.duration;
        powerup->setTimeActive(c.elapsed);
        // The icon gets one frame to pick up the new times. The shares are compared with no
        // allowance for that frame's length, so the step itself must not add to the elapsed time.
        runner.world.step();
        EXPECT_FLOAT_EQ(icon->slider->value(), c.shown) << c.elapsed << " of " << c.duration;
    }
    EXPECT_EQ(icon->icon->sprite, "magnet_icon");
}

class TermsScreenTest : public ::testing::Test {
protected:
    // Takes the world as a parameter so that one test can build the same screen in two worlds.
    // Each call repoints `terms` at the newest screen.
    void build(ju::test::HeadlessWorld& world) {
        world.load("RunnerStart",
                   [this](Scene& scene) { terms = &scene.createObject("Licence").addComponent<LicenceDisplayer>(); });
        // One frame runs before any check, so the screen has had its chance to close itself.
        world.step();
    }
    void build() { build(runner.world); }
    test::RunnerWorld runner;
    LicenceDisplayer* terms = nullptr;
};

TEST_F(TermsScreenTest, AcceptingStoresItAndLaterStartsCloseTheScreenUnseen) {
    build();
    EXPECT_TRUE(terms->object().activeSelf()) << "a new player sees the terms";
    terms->Accepted();
    EXPECT_FALSE(terms->object().activeSelf());
    EXPECT_TRUE(runner.savedRecord().licenceAccepted);

    // The next launch reads the save again.
    ju::test::HeadlessWorld relaunch;
    // The second world shares only the data paths with the first, so an accepted licence can reach
    // it only through the save on disk.
    relaunch.engine.app().setPersistentDataPath(runner.data.path());
    relaunch.engine.app().setStreamingAssetsPath(runner.engine().app().streamingAssetsPath());
    // From here `terms` belongs to `relaunch`, so the next check is about the new screen, not the
    // one closed above.
    build(relaunch);
    EXPECT_FALSE(terms->object().activeSelf());
}

TEST_F(TermsScreenTest, RefusingQuitsAndStoresNothing) {
    build();
    terms->Refuse();
    EXPECT_TRUE(runner.engine().app().quitRequested());
    EXPECT_FALSE(runner.savedRecord().licenceAccepted);
    EXPECT_TRUE(terms->object().activeSelf());
}

TEST(StartButtonTest, TheFirstStartMovesTheFirstUseLevelToOneAndLoadsMain) {
    for (int before : {0, 1, 2}) {
        // A fresh world for each level keeps one case's save and loaded scenes out of the next.
        test::RunnerWorld runner;
        runner.engine().registerScene("main", [](Scene& scene) { scene.createObject("MainMarker"); });
        StartButton* button = nullptr;
        runner.load([&](Scene& scene) { button = &scene.createObject("StartButton").addComponent<StartButton>(); });
        runner.playerData().ftueLevel = before;
        // Saved before the click, so levels 1 and 2 are on record even if the button writes
        // nothing for them.
        runner.playerData().Save();
        button->StartGame();
        runner.world.step();
        EXPECT_TRUE(runner.engine().findScene("main")) << before;
        // Only 0 moves: 0 becomes 1, while 1 and 2 stay as they were.
        EXPECT_EQ(runner.savedRecord().ftueLevel, before == 0 ? 1 : before);
    }
}

TEST(OpenURLTest, OnlyWebAddressesReachTheHost) {
    test::RunnerWorld runner;
    OpenURL* link = nullptr;
    runner.load([&](Scene& scene) { link = &scene.createObject("Link").addComponent<OpenURL>(); });
    // The scheme may be in capitals, but a bare scheme with no host, another scheme or a space
    // inside the address is refused.
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://example.org/terms", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"https://example.org/a b", false},
        {"", false},
    };
    // The host's list grows over the whole loop, so this is a running total: 2 after the two
    // accepted addresses, and still 2 after each refused one.
    size_t expected = 0;
    for (const auto& c : cases) {
        // Cleared for each case so that the error count below covers this address alone.
        runner.log.clear();
        link->websiteAddress = c.address;
        link->OpenURLOnClick();
        if (c.opened) ++expected;
        // Stops the test on a mismatch, since later totals would be off too and `back()` below
        // needs a non-empty list.
        ASSERT_EQ(runner.engine().app().openedUrls().size(), expected) << c.address;
        if (c.opened) {
            EXPECT_EQ(runner.engine().app().openedUrls().back(), c.address);
        } else {
            EXPECT_EQ(runner.log.count(LogLevel::Error, "'" + std::string(c.address) + "'"), 1) << c.address;
        }
    }
}

}  // namespace
}  // namespace ju::runner
