// The run on the real "main" scene: the countdown's pulse and the hearts, the second chance
// bought with premium or declined, a second death going straight to the game over, pause and
// resume (and a lost focus, which pauses only the run), running power-ups with their icons, a
// modifier that takes the end over, and the power-up the loadout hands to the run.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/view.h"
#include "runner/run/consumable.h"
#include "runner/run/consumable_database.h"
#include "runner/run/modifier.h"
#include "runner/run/track_segment.h"
#include "runner/states/main_scene.h"
#include "runner/ui/powerup_icon.h"

namespace ju::runner {
namespace {

using GameStateTest = test::MainScene;

constexpr Vec4 k_white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 k_black{0.0f, 0.0f, 0.0f, 1.0f};

// The label shows the time left rounded up, so it reads 3 while between 2 and 3 seconds remain.
// The first half samples that mid-count, and the second half reads the plain run display once the
// countdown is over.
TEST_F(GameStateTest, TheCountdownGrowsEachNumberAndTheHeartsShowTheLives) {
    open();
    ASSERT_TRUE(press("StartGame"));
    ASSERT_EQ(top(), "Game");
    Object& countdown = game->countdownText->object();
    // A frame while the countdown is between 3 and 2: the label shows 3, grown by how far into
    // that second it is.
    while (track->timeToStart() > 2.5f) step();
    // The loop above stops at the first frame at or below 2.5, and the check for more than 2 makes
    // sure that frame has not slipped into the next number.
    const float t = track->timeToStart();
    ASSERT_GT(t, 2.0f);
    game->UpdateUI();  // the frame's tick ran before the countdown moved on
    EXPECT_EQ(game->countdownText->text(), "3");
    // The scale is the part of the current second already spent. With t = 2.4 it is 2 - 2.4 + 1 =
    // 0.6, and it climbs towards 1 as t nears 2.
    EXPECT_NEAR(countdown.transform().localScale().x, std::floor(t) - t + 1.0f, 1e-5f);
    EXPECT_TRUE(countdown.activeSelf());

    waitForStart();
    step();
    EXPECT_EQ(countdown.transform().localScale(), Vec3(0.0f)) << "no countdown: the label is shrunk away";
    EXPECT_EQ(game->multiplierText->text(), "x 1");

    // Two lives out of three hearts: the hearts at index 0 and 1 stay white and the one at index 2
    // turns black. The half second gives the interface frames in which to pick up the new count.
    controller->setCurrentLife(2);
    simulate(0.5);
    const auto& hearts = game->lifeRectTransform->transform().children();
    ASSERT_EQ(hearts.size(), 3u);
    EXPECT_EQ(hearts[0]->object().getComponent<Image>()->color(), k_white);
    EXPECT_EQ(hearts[1]->object().getComponent<Image>()->color(), k_white);
    EXPECT_EQ(hearts[2]->object().getComponent<Image>()->color(), k_black);
    // Distance is cut down to whole metres, not rounded: 12.9 would read "12m".
    const long metres = static_cast<long>(std::floor(track->worldDistance()));
    EXPECT_EQ(game->distanceText->text(), std::to_string(metres) + "m");
    EXPECT_EQ(game->scoreText->text(), std::to_string(track->score()));
}

TEST_F(GameStateTest, PremiumBuysOneSecondChanceOnTheSameTrackAndTheNextDeathEndsTheRun) {
    open([](PlayerData& d) { d.premium = 5; });
    toRun();
    simulate(1.0);
    // The save holds 5 premium and the run's own counter holds 1. The purchase takes 3 from the
    // save, leaving 2, while the run's counter stops at 0 instead of going negative.
    controller->setPremium(1);
    die();
    // The segment's address and the distance are kept from the moment of death. A rebuilt track
    // would give a different segment or a distance that starts over, and the checks after the
    // purchase compare both.
    const TrackSegment* segment = track->currentSegment();
    const float distance = track->worldDistance();
    EXPECT_FALSE(game->pauseButton->object().activeSelf());
    // The two waits bracket the popup's delay: at 1.9 seconds it must still be hidden, and at 2.1
    // it must be open.
    simulate(1.9);
    EXPECT_FALSE(game->gameOverPopup->activeSelf()) << "the popup waits two seconds";
    simulate(0.2);
    ASSERT_TRUE(game->gameOverPopup->activeSelf());
    EXPECT_TRUE(game->premiumForLifeButton->interactable);
    EXPECT_EQ(game->premiumCurrencyOwned->text(), "5");
    EXPECT_FALSE(game->adsForLifeButton->activeSelf());
    const float timeBefore = game->timeSinceStart();

    ASSERT_TRUE(press("PremiumForLife"));
    EXPECT_EQ(data().premium, 2);
    EXPECT_EQ(controller->premium(), 0);
    EXPECT_EQ(controller->currentLife(), 1);
    EXPECT_TRUE(track->isRerun());
    EXPECT_FALSE(game->gameOverPopup->activeSelf());
    EXPECT_GT(track->timeToStart(), 4.0f) << "a new countdown";
    EXPECT_EQ(track->currentSegment(), segment) << "the same track";
    EXPECT_FLOAT_EQ(track->worldDistance(), distance);
    // This calls the handler directly, since the popup and its button are already gone. The save
    // still holds 2, below the price of 3, and must not change.
    game->PremiumForLife();
    EXPECT_EQ(data().premium, 2) << "one choice per death";

    waitForStart();
    EXPECT_GE(game->timeSinceStart(), timeBefore) << "the run's time goes on";
    die();
    bool popupSeen = false;
    double switchedAfter = 0.0;
    const double diedAt = runner.world.now();
    // Stepping frame by frame catches a popup that is open for even a single frame. The 3 second
    // limit ends the loop if the state never changes, and the check on top() then reports it.
    while (top() == "Game" && runner.world.now() - diedAt < 3.0) {
        step();
        popupSeen = popupSeen || game->gameOverPopup->activeSelf();
        switchedAfter = runner.world.now() - diedAt;
    }
    EXPECT_EQ(top(), "GameOver");
    EXPECT_NEAR(switchedAfter, 2.0, 0.02);
    EXPECT_FALSE(popupSeen);
    // One state on the stack means the game over replaced the run instead of being pushed on top
    // of it.
    EXPECT_EQ(manager->stateStack().size(), 1u);
}

// One premium is below the price of 3, so the popup still opens but its buy button is disabled.
// Declining is then the way on to the game over.
TEST_F(GameStateTest, WithoutThePriceTheSecondChanceCannotBeBoughtAndDecliningEndsTheRun) {
    open([](PlayerData& d) { d.premium = 1; });
    toRun();
    die();
    simulate(2.1);
    ASSERT_TRUE(game->gameOverPopup->activeSelf());
    EXPECT_FALSE(game->premiumForLifeButton->interactable);
    // press returns false here because the button cannot be interacted with, so this checks the
    // button, while the direct call below checks the handler itself.
    EXPECT_FALSE(press("PremiumForLife"));
    game->PremiumForLife();  // a stray call buys nothing either
    EXPECT_EQ(data().premium, 1);
    EXPECT_EQ(controller->currentLife(), 0);
    EXPECT_TRUE(game->gameOverPopup->activeSelf());

    ASSERT_TRUE(press("ShowRewardedAd"));
    EXPECT_EQ(top(), "GameOver");
    EXPECT_FALSE(game->canvas->activeSelf());
    EXPECT_TRUE(over->canvas->activeSelf());
}

TEST_F(GameStateTest, PauseStopsTheRunAndALostFocusPausesOnlyTheRun) {
    open();
    Engine& engine = runner.engine();
    auto& audio = engine.service<AudioSystem>();
    // On the loadout there is nothing to pause: the next run's countdown must still run.
    engine.app().setFocused(false);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(audio.paused());
    engine.app().setFocused(true);

    toRun();
    engine.app().setFocused(false);
    // A pause has three parts that must change together: time scale 0, audio paused and the track
    // stopped. Resume has to undo all three, as the checks after it show.
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(audio.paused());
    EXPECT_TRUE(game->pauseMenu->activeSelf());
    EXPECT_FALSE(game->wholeUI->activeSelf());
    EXPECT_FALSE(game->pauseButton->object().activeSelf());
    EXPECT_FALSE(track->isMoving());
    EXPECT_TRUE(game->wasMoving());
    // The track has already stopped by this call, so reading its motion again would replace the
    // remembered true with false.
    game->Pause();
    EXPECT_TRUE(game->wasMoving()) << "a second pause keeps what the first one saw";
    const float distance = track->worldDistance();
    // With the time scale at 0 these frames pass without moving the runner, so the distance is
    // compared exactly, with no tolerance.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(track->worldDistance(), distance);

    ASSERT_TRUE(press("Resume"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(audio.paused());
    EXPECT_TRUE(track->isMoving());
    EXPECT_TRUE(game->wholeUI->activeSelf());

    // Death comes first here, so Pause meets a run that is already finished and must leave both
    // the time scale and the menu alone.
    die();
    game->Pause();
    EXPECT_EQ(engine.time().timeScale(), 1.0f) << "a finished run does not pause";
    EXPECT_FALSE(game->pauseMenu->activeSelf());
}

TEST_F(GameStateTest, QuittingFromThePauseMenuEndsTheRunAndRunsTheLoadoutAgain) {
    open();
    EXPECT_EQ(loadout->UIGroundFilter->mesh, "ground_day") << "the backdrop takes the theme's ground";
    EXPECT_EQ(loadout->skyMeshFilter->mesh, "sky_day");
    toRun();
    EXPECT_FALSE(loadout->UIGroundFilter->object().activeSelf()) << "no menu backdrop during the run";
    ASSERT_TRUE(press("Pause"));
    ASSERT_TRUE(press("QuitToLoadout"));
    EXPECT_EQ(top(), "Loadout");
    // Quitting happens while the game is paused, so the time scale and the audio must be restored
    // on the way out, or the loadout would inherit them.
    EXPECT_EQ(runner.engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(runner.engine().service<AudioSystem>().paused());
    EXPECT_FALSE(track->isRerun());
    EXPECT_FALSE(track->object().activeSelf());
    EXPECT_FALSE(game->canvas->activeSelf());
    EXPECT_TRUE(loadout->UIGroundFilter->object().activeSelf());
    for (int i = 0; i < 300 && !loadout->runButton->interactable; ++i) step();
    toRun();  // the next countdown ends: nothing was left paused
}

/// A power-up that counts its ends.
class CountedPowerup final : public ConsumableOf<CountedPowerup> {
public:
    static constexpr const char* k_className = "CountedPowerup";
    ConsumableType GetConsumableType() const override { return ConsumableType::COIN_MAG; }
    std::string GetConsumableName() const override { return "Counted"; }
    int GetPrice() const override { return 0; }
    int GetPremiumCost() const override { return 0; }
    void Ended(CharacterInputController& c) override {
        // The count goes up before the base class does its own ending work. The pointer is
        // followed without a check, so a test must set it before the power-up can end.
        ++*ends;
        Consumable::Ended(c);
    }
    // The counter lives in the test, not in the component, because the component is destroyed with
    // its object and could not be read afterwards.
    int* ends = nullptr;
};

TEST_F(GameStateTest, ARunningPowerUpHasAnIconUntilItEndsAndBothGoInThatFrame) {
    open();
    toRun();
    int ends = 0;
    Object& holder = runner.engine().activeScene()->createObject("Counted");
    auto& powerup = holder.addComponent<CountedPowerup>();
    powerup.duration = 1.0f;
    powerup.ends = &ends;
    // The power-up is handed straight to the controller, without the inventory or a pickup on the
    // track. One frame later the interface must have made its icon.
    controller->UseConsumable(&powerup);
    step();
    ASSERT_EQ(game->powerupIcons().size(), 1u);
    PowerupIcon* icon = game->powerupIcons().front();
    EXPECT_EQ(icon->linkedConsumable, &powerup);
    EXPECT_EQ(icon->object().parent(), game->powerupZone);

    // The power-up's object goes at the end of the frame it ends in: count its ends, never touch it.
    for (int i = 0; i < 600 && ends == 0; ++i) step();
    EXPECT_EQ(ends, 1);
    // No frame is stepped between the end and these two checks, so a power-up or icon that
    // lingered until the next frame would fail here.
    EXPECT_TRUE(controller->consumables().empty());
    EXPECT_TRUE(game->powerupIcons().empty());
    // The extra half second shows that Ended is not called again and gives the object's
    // destruction time to happen.
    simulate(0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(runner.engine().findObject("Counted"), nullptr) << "the power-up's object is destroyed";
    for (Transform* t : game->powerupZone->transform().children())
        ADD_FAILURE() << "an icon is left: " << t->object().name();
}

/// Rules that take the end of the run over.
class KeepsTheEnd final : public Modifier {
public:
    // Returning false tells the run that the modifier handles the ending itself, so neither the
    // popup nor the game over follows.
    bool OnRunEnd(ModifierHost&) override {
        ++ended;
        return false;
    }
    int ended = 0;
};

TEST_F(GameStateTest, AModifierThatTakesTheEndOverLeavesTheRunFinishedWithoutPopup) {
    open();
    auto rules = std::make_shared<KeepsTheEnd>();
    // The rules are set on the loadout before the run starts, because starting is when they are
    // passed on. The test keeps its own shared pointer to read the count later.
    loadout->SetModifier(rules);
    toRun();
    EXPECT_EQ(game->currentModifier, rules) << "the loadout hands its rules to the run";
    die();
    // Three seconds is well past the two second delay of the popup. The count of 1 also shows that
    // the finished run does not ask the modifier again on later frames.
    simulate(3.0);
    EXPECT_EQ(rules->ended, 1);
    EXPECT_TRUE(game->finished());
    EXPECT_FALSE(game->gameOverPopup->activeSelf());
    EXPECT_EQ(top(), "Game");
}

TEST_F(GameStateTest, TheChosenPowerUpIsTakenFromThePlayerAndHeldByTheRunner) {
    open([](PlayerData& d) { d.consumables[ConsumableType::INVINCIBILITY] = 2; });
    // One step forward from no power-up lands on the only type held.
    loadout->ChangeConsumable(1);
    ASSERT_EQ(loadout->powerupToUse(), ConsumableType::INVINCIBILITY);
    ASSERT_TRUE(press("StartGame"));
    // The power-up leaves the save when the run starts, not when it is used: 2 becomes 1 here, and
    // quitting without using it brings back 2.
    EXPECT_EQ(data().consumables[ConsumableType::INVINCIBILITY], 1);
    ASSERT_NE(controller->inventory, nullptr);
    EXPECT_EQ(controller->inventory->GetConsumableType(), ConsumableType::INVINCIBILITY);
    step();
    EXPECT_TRUE(game->inventoryIcon->object().parent()->activeSelf());
    EXPECT_EQ(game->inventoryIcon->sprite, controller->inventory->icon);

    // A type the catalogue lacks is never taken from the player.
    ASSERT_TRUE(press("Pause"));
    ASSERT_TRUE(press("QuitToLoadout"));
    EXPECT_EQ(data().consumables[ConsumableType::INVINCIBILITY], 2) << "the unused one went back";
    // Removing the entry from the loaded catalogue leaves the player holding a type that cannot be
    // created. The next start must then keep the count at 2, leave the inventory empty and log one
    // warning.
    runner.engine().service<ConsumableDatabase::Dictionary>().map->erase(ConsumableType::INVINCIBILITY);
    for (int i = 0; i < 300 && !loadout->runButton->interactable; ++i) step();
    ASSERT_TRUE(press("StartGame"));
    EXPECT_EQ(data().consumables[ConsumableType::INVINCIBILITY], 2);
    EXPECT_EQ(controller->inventory, nullptr);
    EXPECT_EQ(runner.log.count(LogLevel::Warning, "not in the catalogue"), 1);
}

}  // namespace
}  // namespace ju::runner
