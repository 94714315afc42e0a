// The jump presentation around the character: rating bars and the hold-time label, the button
// swaps, sounds and camera parameter, the rival's release, the jump button's extra impulse.

#include "contest_fixture.h"

using namespace ju::character;
using namespace ju::contest;
using namespace ju::results;

namespace ju::test {
namespace {

class JumpPresentation : public ContestStage {
protected:
    void SetUp() override {
        ContestStage::SetUp();
        pressStart();
    }
    /// a press held for `hold` seconds, the character standing still
    void press(double hold) {
        holdJumpKey(true);
        world.simulate(hold);
        holdJumpKey(false);
        world.step();
    }
    std::string bar() {
        std::string lit;
        for (const char* b : {"RedFailBarPass", "OrangeLowBarPass", "YellowGoodBarPass", "GreenPerfectBarPass"})
            if (shown(b)) lit += lit.empty() ? b : std::string("+") + b;
        return lit;
    }
};

struct BarCase {
    double hold;
    float jumpDuration;
    const char* bar;
    const char* label;
};

class RatingBars : public JumpPresentation, public ::testing::WithParamInterface<BarCase> {};

TEST_P(RatingBars, TheLastJumpingStepGradesTheHold) {
    walker->jumpDuration = GetParam().jumpDuration;
    press(GetParam().hold);
    EXPECT_EQ(bar(), GetParam().bar);
    if (GetParam().label) {
        EXPECT_EQ(text("passingtestSpeed"), GetParam().label);
    }
}

// Jumping steps come every 0.02 s and where the press falls between them moves the last one by a
// step, so the holds below sit well inside their windows. With the default 0.2 s rise yellow is
// the best there is (the label then reads the rise's full length); green needs a longer rise.
INSTANTIATE_TEST_SUITE_P(Windows, RatingBars,
                         ::testing::Values(BarCase{0.05, 0.2f, "RedFailBarPass", nullptr},
                                           BarCase{0.12, 0.2f, "OrangeLowBarPass", nullptr},
                                           BarCase{0.50, 0.2f, "YellowGoodBarPass", "0.2"},
                                           BarCase{0.50, 0.3f, "GreenPerfectBarPass", "0.3"}));

TEST_F(JumpPresentation, TheHoldTimeLabelUsesTheLocalesDecimalSeparator) {
    world.engine.app().setLocale("de_DE");
    press(0.5);
    EXPECT_EQ(text("passingtestSpeed"), "0,2");
}

TEST_F(JumpPresentation, OneHeldJumpFromStartToSideBar) {
    holdJumpKey(true);
    world.simulate(0.1);
    EXPECT_GT(sounds.count("jump_blip"), 2);  // starts over in every jumping step
    EXPECT_EQ(store().getInt("GameFirstStartEvryTimeGate"), 1);
    EXPECT_TRUE(shown("MoveTextPass"));
    world.simulate(0.2);
    holdJumpKey(false);
    world.step();
    // the release: the try is handed over and the buttons covered
    EXPECT_EQ(store().getInt("StartedGameGateDone"), 1);
    EXPECT_TRUE(shown("ButtonCoverPass"));
    EXPECT_TRUE(shown("JumpButtonPass"));  // 0.04 s after the last jumping step
    EXPECT_FALSE(shown("PuchUpButtonPass"));
    EXPECT_FALSE(shown("JumpTextPass"));
    world.simulate(0.12);
    EXPECT_EQ(contest->AiRealseGate, 1);  // the rival went 0.1 s after the release
    EXPECT_TRUE(shown("PlayerStepSetPass"));
    world.simulate(0.5);
    EXPECT_FALSE(shown("PlayerStepSetPass"));
    EXPECT_TRUE(animBool("CammeraPass", "CamSlowGate"));  // 0.3 s after the last jumping step
    world.simulate(1.0);
    EXPECT_EQ(sounds.count("falling_whistle"), 1);
    EXPECT_FALSE(shown("MoveTextPass"));
    world.simulate(0.55);
    EXPECT_FALSE(shown("SideBarPackPass"));
    EXPECT_FALSE(shown("PlayerHeadtxtPass"));
    EXPECT_FALSE(shown("AiHeadtxtPass"));
}

TEST_F(JumpPresentation, APressAndReleaseBeforeTheSecondStepRunsOnlyTheReleaseActions) {
    holdJumpKey(true);
    world.step();
    holdJumpKey(false);
    world.simulate(2.5);
    EXPECT_EQ(sounds.count("jump_blip"), 0);
    EXPECT_EQ(sounds.count("falling_whistle"), 0);
    EXPECT_EQ(bar(), "");
    EXPECT_FALSE(shown("JumpButtonPass"));
    EXPECT_FALSE(animBool("CammeraPass", "CamSlowGate"));
    EXPECT_EQ(store().getInt("StartedGameGateDone"), 1);
    EXPECT_TRUE(shown("ButtonCoverPass"));
}

TEST_F(JumpPresentation, TwoReleasesWithinSixTenthsHidePlayerStepAfterTheSecond) {
    press(0.05);
    world.simulate(0.2);
    press(0.02);  // released again about 0.3 s after the first release
    world.simulate(0.45);
    EXPECT_TRUE(shown("PlayerStepSetPass"));  // the first release's step was cancelled
    world.simulate(0.2);
    EXPECT_FALSE(shown("PlayerStepSetPass"));
}

TEST_F(JumpPresentation, TheJumpButtonGivesOneImpulsePerTry) {
    Button* jumpButton = find("JumpButtonPass").getComponent<Button>();
    find("JumpButtonPass").setActive(true);
    const float before = walker->GetMomentum().y;
    jumpButton->click();
    EXPECT_FLOAT_EQ(walker->GetMomentum().y, before + walker->jumpSpeed);
    EXPECT_EQ(walker->JumpLockButton, 1);
    jumpButton->click();
    EXPECT_FLOAT_EQ(walker->GetMomentum().y, before + walker->jumpSpeed);
    walker->ResettingBackFunc();
    EXPECT_EQ(walker->JumpLockButton, 0);
    EXPECT_FALSE(animBool("CammeraPass", "CamSlowGate"));
}

// From the moment the jump button shows until the try reset, a finger on it presses it: the cover
// that goes up at the release sits over the jump key only.
TEST_F(JumpPresentation, TheJumpButtonIsReachableWhileItIsShown) {
    press(0.3);
    world.simulate(0.05);
    ASSERT_TRUE(shown("JumpButtonPass"));
    ASSERT_TRUE(shown("ButtonCoverPass"));
    Object& button = find("JumpButtonPass");
    const UiBox box = uiBox(button);
    EXPECT_TRUE(box.min.x >= 0.0f && box.min.y >= 0.0f && box.max.x <= k_canvasSize.x && box.max.y <= k_canvasSize.y);
    auto& ui = world.engine.service<UiEvents>();
    auto hit = [&](Vec2 at) {
        const Object* o = ui.raycast(at);
        return o ? o->name() : std::string("nothing");
    };
    EXPECT_EQ(hit(uiBox(find("PuchUpButtonPass")).center()), "ButtonCoverPass");
    // Through the moments the screen changes under it: the step label and the side bar going.
    for (double later : {0.0, 0.6, 1.6}) {
        world.simulate(later);
        EXPECT_EQ(hit(box.center()), "JumpButtonPass") << later;
    }
    const float before = walker->GetMomentum().y;
    EXPECT_EQ(tap("CallingJumpButtonFunc"), "JumpButtonPass");
    EXPECT_EQ(walker->JumpLockButton, 1);  // CallingJumpButtonFunc ran
    EXPECT_GT(walker->GetMomentum().y, before);
}

TEST_F(JumpPresentation, ACameraRaiseStartedJustBeforeTheResetShowsAfterItWhenTheMatchIsOver) {
    // While the match is over the try reset leaves the stage (and its camera rig) alone, so the
    // character's pending camera raise lands after ResettingBackFunc lowered it.
    store().setInt("GameOverGate", 1);
    contest->AiStartingOutsideFunc();  // anything; the point is the reset below
    find("JumpButtonPass").setActive(true);
    find("JumpButtonPass").getComponent<Button>()->click();  // starts the 0.3 s camera raise
    world.simulate(0.1);
    walker->ResettingBackFunc();
    EXPECT_FALSE(animBool("CammeraPass", "CamSlowGate"));
    world.simulate(0.3);
    EXPECT_TRUE(animBool("CammeraPass", "CamSlowGate"));
}

TEST_F(JumpPresentation, TheTryResetCancelsThePendingCameraRaiseWhileTheMatchGoesOn) {
    find("JumpButtonPass").setActive(true);
    find("JumpButtonPass").getComponent<Button>()->click();
    world.simulate(0.1);
    contest->GameResetFuncOutter();  // deactivates and reactivates the character: its sequences end
    world.simulate(0.5);
    EXPECT_FALSE(animBool("CammeraPass", "CamSlowGate"));
}

TEST_F(JumpPresentation, PointerButtonFollowsThePointerOnItsControl) {
    auto* pb = find("JumpButtonPass").getComponent<PointerButton>();
    ASSERT_NE(pb, nullptr);
    PointerEvent e;
    pb->onPointer(PointerEventKind::Down, e);
    EXPECT_TRUE(pb->isPressed());
    pb->onPointer(PointerEventKind::Exit, e);  // dragged off the control
    EXPECT_FALSE(pb->isPressed());
    pb->onPointer(PointerEventKind::Up, e);
    EXPECT_FALSE(pb->isPressed());
}

}  // namespace
}  // namespace ju::test
