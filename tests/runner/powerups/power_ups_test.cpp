// The power-ups on the runner, on the shipped content: one of a kind already running restarts it,
// each kind does what its name says, and the base ends what it started.

#include "runner/powerups/consumable_kinds.h"
#include "runner/run/character_collider.h"
#include "runner/run/run_fixture.h"
#include "runner/run/track_manager.h"

namespace ju::runner {
namespace {

// Drives power-ups by hand on a started run and checks their effect on the controller, the
// collider and the track. A test calls start() first, makes a pickup with powerUp(), then hands it
// to UseConsumable() or calls its Started(), Tick() and Ended() directly. Because the tests make
// these calls themselves, each stage can be checked separately.
class PowerUpTest : public test::RunFixture {
protected:
    PowerUpTest() {
        track->invincible = true;  // no hit ends the run under the test
    }
    void start() {
        begin();
        waitForStart();
    }
};

TEST_F(PowerUpTest, ASecondMagnetRestartsTheFirstAndTheNewOneGoes) {
    start();
    Consumable& first = powerUp(ConsumableType::COIN_MAG);
    controller->UseConsumable(&first);
    ASSERT_EQ(controller->consumables().size(), 1u);
    EXPECT_FALSE(first.object().activeSelf()) << "an active power-up rides on the runner, dormant";
    EXPECT_EQ(first.object().parent(), &controller->object());
    // Ticked directly, without stepping the world: sixty ticks add up to about 1.0, so one tick is
    // about 1/60. The tolerance below absorbs the rounding of the sum.
    for (int i = 0; i < 60; ++i) first.Tick(*controller);
    EXPECT_NEAR(first.timeActive(), 1.0f, 1e-3f);
    Consumable& second = powerUp(ConsumableType::COIN_MAG);
    controller->UseConsumable(&second);
    EXPECT_EQ(controller->consumables().size(), 1u);
    EXPECT_EQ(first.timeActive(), 0.0f) << "restarted";
    EXPECT_TRUE(second.object().destroyPending()) << "the second pickup goes";
    Consumable& doubler = powerUp(ConsumableType::SCORE_MULTIPLAYER);
    controller->UseConsumable(&doubler);
    EXPECT_EQ(controller->consumables().size(), 2u) << "another kind runs beside it";
    EXPECT_FALSE(doubler.object().destroyPending());

    // a power-up shorter than a frame is over after one tick
    Consumable& brief = powerUp(ConsumableType::INVINCIBILITY);
    // Well under one tick of about 0.0167, so the first Tick() already passes the end.
    brief.duration = 0.001f;
    controller->UseConsumable(&brief);
    EXPECT_TRUE(collider->invincible());
    brief.Tick(*controller);
    EXPECT_FALSE(brief.active());
    // Tick() only turned the power-up inactive as far as is checked here; the collider's
    // invincibility is checked once Ended() has run.
    brief.Ended(*controller);
    EXPECT_FALSE(collider->invincible());
}

TEST_F(PowerUpTest, TheDoublerAndTheExtraLifeDoWhatTheySay) {
    start();
    track->setSpeed(7.5f);
    Consumable& doubler = powerUp(ConsumableType::SCORE_MULTIPLAYER);
    controller->UseConsumable(&doubler);
    // The track's multiplier is read after UpdateMultiplier(), so each change is followed by that
    // call. At speed 7.5 the multiplier is 3, doubled to 6 while the power-up runs and 3 again
    // after Ended().
    track->UpdateMultiplier();
    EXPECT_EQ(track->multiplier(), 6);
    doubler.Ended(*controller);
    track->UpdateMultiplier();
    EXPECT_EQ(track->multiplier(), 3);

    struct Case {
        int lives;
        int livesAfter;
        int coinsAdded;
    };
    // With 2 lives the pickup adds one and no coins; with 3, already full, the lives stay and 10
    // coins are paid instead.
    for (const Case& c : {Case{2, 3, 0}, Case{3, 3, 10}}) {
        controller->setCurrentLife(c.lives);
        // The gain is measured against this reading, so coins already held do not disturb the
        // second case.
        const int coins = controller->coins();
        Consumable& life = powerUp(ConsumableType::EXTRALIFE);
        life.Started(*controller);
        EXPECT_EQ(controller->currentLife(), c.livesAfter) << c.lives << " lives";
        EXPECT_EQ(controller->coins() - coins, c.coinsAdded) << c.lives << " lives";
        life.object().destroy();
    }
    controller->setCurrentLife(controller->maxLife);
    EXPECT_FALSE(powerUp(ConsumableType::EXTRALIFE).CanBeUsed(*controller)) << "not at full lives";
}

}  // namespace
}  // namespace ju::runner
