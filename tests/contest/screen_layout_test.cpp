// The contest screen as the player reads it: hints and messages that never print over one
// another, whatever the match does, and two countdowns that say whose they are.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "contest_fixture.h"

namespace ju::test {
namespace {

bool overlap(const UiBox& a, const UiBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class ScreenLayout : public ContestStage {
protected:
    /// steps on for `seconds`, noting once each pair of shown messages or controls that overlap
    void watch(double seconds) {
        // the hints and messages, and the controls a thumb must still find beside them
        static const char* const k_messages[] = {"StartingButtonPass", "JumpTextPass",     "MoveTextPass",
                                                 "PlayerStepSetPass",  "TimesUpPanelPass", "JumpButtonPass",
                                                 "PuchUpButtonPass",   "MovementPad"};
        for (const double until = world.now() + seconds; world.now() < until;) {
            world.step();
            for (size_t i = 0; i < std::size(k_messages); ++i)
                for (size_t j = i + 1; j < std::size(k_messages); ++j) {
                    Object& a = find(k_messages[i]);
                    Object& b = find(k_messages[j]);
                    if (!a.activeInHierarchy() || !b.activeInHierarchy()) continue;
                    if (!overlap(shownUiBox(a), shownUiBox(b))) continue;
                    const std::string pair = a.name() + " over " + b.name();
                    if (std::find(overlaps.begin(), overlaps.end(), pair) == overlaps.end()) overlaps.push_back(pair);
                }
        }
    }
    /// watches until `done` answers true, for at most `limit` seconds; false if it never did
    bool watchUntil(const std::function<bool()>& done, double limit) {
        for (const double until = world.now() + limit; !done() && world.now() < until;)
            watch(world.engine.time().fixedDeltaTime());
        return done();
    }
    std::vector<std::string> overlaps;
};

TEST_F(ScreenLayout, NoTwoHintsOrMessagesEverPrintOverEachOther) {
    // A jump before START that comes down on its mark (the hint at rest, then the fall), the
    // next try burned by the countdown, then a clean try and a fall.
    holdJumpKey(true);
    watch(0.3);
    holdJumpKey(false);
    ASSERT_TRUE(watchUntil([&] { return contest->UserTryCount == 1; }, 8.0));
    ASSERT_TRUE(watchUntil([&] { return shown("TimesUpPanelPass"); }, 12.0));
    watch(3.4);  // the try reset
    axis(1.0f);
    holdJumpKey(true);
    watch(0.25);
    holdJumpKey(false);
    ASSERT_TRUE(watchUntil([&] { return contest->UserTryCount == 3; }, 4.0));
    axis(0.0f);
    watch(3.4);
    axis(1.0f);
    holdJumpKey(true);
    watch(0.04);
    holdJumpKey(false);
    ASSERT_TRUE(watchUntil([&] { return contest->UserTryCount == 4; }, 4.0));
    axis(0.0f);
    watch(4.0);
    EXPECT_EQ(contest->UserWinCounterPass, 1);
    EXPECT_TRUE(overlaps.empty()) << overlaps.front();
}

TEST_F(ScreenLayout, EachCountdownIsLabelledInItsOwnColourWithoutTouchingTheOther) {
    const struct {
        const char* countdown;
        const char* caption;
        const char* text;
    } sides[] = {{"Timertextpass", "TimerCaptionUser", "YOU"}, {"AITimertextpass", "TimerCaptionRival", "RIVAL"}};
    for (const auto& side : sides) {
        const Label* countdown = find(side.countdown).getComponent<Label>();
        const Label* caption = find(side.caption).getComponent<Label>();
        ASSERT_NE(caption, nullptr) << side.caption;
        EXPECT_TRUE(find(side.caption).activeInHierarchy());
        EXPECT_EQ(caption->text(), side.text);
        EXPECT_EQ(caption->color, countdown->color);
        const UiBox c = uiBox(find(side.countdown)), l = uiBox(find(side.caption));
        EXPECT_NEAR(l.center().x, c.center().x, 1e-3f) << "right under its countdown";
        EXPECT_LT(l.max.y, c.min.y + 1e-3f);
    }
    const char* const bar[] = {"Timertextpass",     "AITimertextpass",    "TimerCaptionUser",
                               "TimerCaptionRival", "PassingMyNameTxt",   "AINameTextUpperPass",
                               "LevelTextPass",     "userTryBulbsSet[0]", "AITryBulbsSet[0]"};
    for (size_t i = 0; i < std::size(bar); ++i)
        for (size_t j = i + 1; j < std::size(bar); ++j)
            EXPECT_FALSE(overlap(uiBox(find(bar[i])), uiBox(find(bar[j])))) << bar[i] << " and " << bar[j];
}

}  // namespace
}  // namespace ju::test
