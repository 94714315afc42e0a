// Stored counts at the top of their range: a coin, a premium pickup, an extra life's coins, a
// rank, a score or a bought power-up at INT32_MAX leaves the count there instead of wrapping
// (the sanitizer build aborts on any signed overflow on the way).

#include <algorithm>
#include <climits>
#include <functional>

#include "run_fixture.h"
#include "runner/powerups/consumable_kinds.h"
#include "runner/run/coin.h"
#include "runner/run/theme_data.h"

namespace ju::runner {
namespace {

using test::RunFixture;

class StoredNumbers : public RunFixture {
protected:
    StoredNumbers() { track->invincible = true; }
    /// a pickup copied onto the runner, picked up within a few frames
    void pickUp(Object& pickup) {
        pickup.transform().setPosition(collider->transform().position() + Vec3(0.0f, 0.5f, 0.0f));
        pickup.setActive(true);
        for (int i = 0; i < 3; ++i) world.step();
    }
};

TEST_F(StoredNumbers, CountsAtTheirTopStayThere) {
    begin();
    waitForStart();
    track->StopMove();  // the runner stays where the pickups are put
    struct Case {
        const char* what;
        std::function<void()> atTop;    ///< puts the counts at INT32_MAX
        std::function<void()> add;      ///< what the game does next
        std::function<int32_t()> read;  ///< every count that must have stayed, folded to its minimum
    };
    const Case cases[] = {
        {"a coin",
         [&] {
             player().coins = INT32_MAX;
             controller->setCoins(INT32_MAX);
         },
         [&] { pickUp(Coin::coinPool(world.engine)->Get()); },
         [&] { return std::min(player().coins, controller->coins()); }},
        {"a premium pickup",
         [&] {
             player().premium = INT32_MAX;
             controller->setPremium(INT32_MAX);
         },
         [&] { pickUp(world.engine.instantiateInactive(*track->currentTheme()->premiumCollectible)); },
         [&] { return std::min(player().premium, controller->premium()); }},
        {"an extra life's coins at full lives",
         [&] {
             controller->setCoins(INT32_MAX);
             controller->setCurrentLife(ExtraLife::k_MaxLives);
         },
         [&] { powerUp(ConsumableType::EXTRALIFE).Started(*controller); }, [&] { return controller->coins(); }},
        {"a rank far beyond its distance", [&] { player().rank = INT32_MAX; },
         [&] {
             track->setWorldDistance(3.0e38f);
             track->StartMove(false);
             world.step();
             track->StopMove();
         },
         [&] { return player().rank; }},
        {"score", [&] { track->AddScore(INT32_MAX); }, [&] { track->AddScore(INT32_MAX); },
         [&] { return track->score(); }},
        {"a power-up bought", [&] { player().consumables[ConsumableType::COIN_MAG] = INT32_MAX; },
         [&] { player().Add(ConsumableType::COIN_MAG); },
         [&] { return player().consumables[ConsumableType::COIN_MAG]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.atTop();
        c.add();
        EXPECT_EQ(c.read(), INT32_MAX);
    }
}

}  // namespace
}  // namespace ju::runner
