// The runner's sounds on the real "main" scene: a coin, a premium pickup, a slide and a power-up
// each play their own clip, and the countdown before a run (and before a second chance) plays
// its beeps half a second in, its object going off once the clip's time has passed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics.h"
#include "runner/run/character_collider.h"
#include "runner/run/coin.h"
#include "runner/run/consumable_database.h"
#include "runner/states/main_scene.h"

namespace ju::runner {
namespace {

/// the clips played, with the game time each began
class Plays : public EngineObserver {
public:
    explicit Plays(Engine& engine) : m_engine(engine) {}
    void onAudioPlay(const Object&, std::string_view clip) override {
        plays.push_back({std::string(clip), m_engine.time().time()});
    }
    int count(std::string_view clip) const {
        int n = 0;
        for (const auto& p : plays) n += p.clip == clip ? 1 : 0;
        return n;
    }
    struct Play {
        std::string clip;
        double at;
    };
    std::vector<Play> plays;

private:
    Engine& m_engine;
};

class RunnerSoundsTest : public test::MainScene {
protected:
    /// a pickup of the coin layer touching the runner, as the physics world reports it
    void touchCoin(bool premium) {
        Object& coin = runner.engine().activeScene()->createObject(premium ? "Gem" : "Coin");
        coin.setLayer(CharacterCollider::k_CoinsLayerIndex);
        coin.addComponent<Coin>().isPremium = premium;
        controller->characterCollider->onTriggerEntry(coin.addComponent<BoxCollider>());
    }
};

TEST_F(RunnerSoundsTest, PickupsSlidesAndPowerUpsPlayTheirOwnClips) {
    open();
    toRun();
    Plays plays(runner.engine());
    runner.engine().setObserver(&plays);
    const struct {
        const char* what;
        std::function<void()> act;
        const char* clip;
    } cases[] = {
        {"a coin", [this] { touchCoin(false); }, "runner_coin"},
        {"a premium pickup", [this] { touchCoin(true); }, "runner_premium"},
        {"a slide", [this] { controller->Slide(); }, "runner_slide"},
        {"a power-up used",
         [this] {
             Consumable* magnet = ConsumableDatabase::GetConsumbale(runner.engine(), ConsumableType::COIN_MAG);
             ASSERT_NE(magnet, nullptr);
             controller->UseConsumable(
                 runner.engine().instantiateInactive(magnet->object()).getComponent<Consumable>());
         },
         "runner_use_powerup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = plays.count(c.clip);
        c.act();
        step();
        EXPECT_EQ(plays.count(c.clip), before + 1);
    }
    EXPECT_EQ(plays.count("powerup_magnet"), 1) << "the magnet's own sound as it starts";
    runner.engine().setObserver(nullptr);
}

TEST_F(RunnerSoundsTest, TheCountdownBeepsBeforeTheRunAndBeforeTheSecondChance) {
    open([](PlayerData& d) { d.premium = 10; });
    Plays plays(runner.engine());
    runner.engine().setObserver(&plays);
    const double pressed = runner.engine().time().time();
    toRun();
    simulate(1.0);
    ASSERT_EQ(plays.count("runner_start_countdown"), 1);
    double beganAt = 0.0;
    for (const auto& p : plays.plays)
        if (p.clip == "runner_start_countdown") beganAt = p.at;
    EXPECT_NEAR(beganAt - pressed, 0.5, 0.05) << "half a second into the countdown";
    EXPECT_FALSE(game->countdownText->object().activeSelf()) << "off once its clip's time has passed";

    die();
    simulate(2.1);
    ASSERT_TRUE(press("PremiumForLife"));
    waitForStart();
    EXPECT_EQ(plays.count("runner_start_countdown"), 2) << "the second chance counts down again";
    runner.engine().setObserver(nullptr);
}

}  // namespace
}  // namespace ju::runner
