// The AI rival: release, the outcome and pattern draw, the timed steps of its try, scoring,
// and putting it back on its start mark.

#include "contest/contest_access.h"
#include "contest/player_colidcheck.h"

namespace ju::contest {

void playerColidcheck::AiActivationFunc() {
    AIWrapPass->setActive(true);
    AIResttingFunction();
    startSequence("AIActivationFuncSlower", AIActivationFuncSlower());
}

namespace {
/// Pattern-number range [low, high) for each rival rank 1 to 6.
constexpr int k_patternRange[6][2] = {{5, 8}, {4, 8}, {1, 8}, {1, 6}, {2, 8}, {1, 7}};
}  // namespace

void playerColidcheck::AIResttingFunction() {
    Random& random = engine().random();
    AIRandomPlayerRank = random.rangeInt(1, 7);
    const auto& range = k_patternRange[AIRandomPlayerRank - 1];
    AIRandomID = random.rangeInt(range[0], range[1]);

    const int pattern = AIRandomID >= 5 ? 5 : AIRandomID;
    static constexpr const char* k_patternGates[5] = {"Pattern1Gate", "Pattern2Gate", "Pattern3Gate", "Pattern4Gate",
                                                      "Pattern5Gate"};
    for (int p = 1; p <= 5; ++p) setBool(AIWrapPass, k_patternGates[p - 1], p == pattern);
    const bool clean = pattern == 5;
    AIFailedGate = clean ? 1 : 0;
    AIWinorFailGate = AIFailedGate;
    BackDeathGateAI = pattern <= 2 ? 1 : 0;
    FrontDeathGateAI = pattern >= 3 ? 1 : 0;

    restartSequence("AiTryResultIndcateSLower", AiTryResultIndcateSLower());
    restartSequence("AIStartingRandomCall", AIStartingRandomCall());
}

Sequence playerColidcheck::AIActivationFuncSlower() {
    co_await wait(k_rivalTurnDelay);
    setBool(AICharacterPass, "AiRotateGate", true);
    co_await wait(k_rivalTurnLength);
    setBool(AICharacterPass, "AiRotateGate", false);
    if (BackDeathGateAI == 1) {
        co_await wait(k_rivalFallDelay);
        setBool(AICharacterPass, "BackDeathGate", true);
    }
    if (FrontDeathGateAI == 1) {
        co_await wait(k_rivalFallDelay);
        setBool(AICharacterPass, "FrontDeathGate", true);
    }
    restartSequence("AIresettingPossitionSlower", AIresettingPossitionSlower());
}

Sequence playerColidcheck::AIStartingRandomCall() {
    co_await wait(k_rivalRearmDelay);
    // The key reads 1 from the user's release of the jump key to the try reset, so 1 is a release
    // made in this try: it stands. Cleared here, a release in the countdown's last second would
    // be undone and the next tick would burn a try the user started in time.
    Prefs& store = engine().prefs();
    if (store.getInt("StartedGameGateDone") != 1) store.setInt("StartedGameGateDone", 0);
    AiRealseGate = 0;
}

Sequence playerColidcheck::AiTryResultIndcateSLower() {
    co_await wait(k_rivalResultDelay);
    chanceManageFuncAI();
}

Sequence playerColidcheck::AIresettingPossitionSlower() {
    co_await wait(k_rivalResetDelay);
    TimerCountTwo = k_countdownStart;
    AIresettingPossition();
}

void playerColidcheck::chanceManageFuncAI() {
    AITryCount += 1;
    const int n = AITryCount;
    if (n < 1 || n > 4) return;
    const auto i = static_cast<size_t>(n - 1);
    AITryBulbsSet[i]->setActive(true);
    if (AIFailedGate == 1) {
        AIWinCounterPass += 1;
        engine().prefs().setInt("AIWinCountsPassFinal", AIWinCounterPass);
        GreenBulbsSetAI[i]->setActive(true);
        RedBulbsSetAI[i]->setActive(false);
        AIMissionScoreTotal += k_pointsPerCleanTry;
        engine().prefs().setFloat("AIMissionTotalScore", AIMissionScoreTotal);
    }
    if (AIFailedGate == 0) {
        GreenBulbsSetAI[i]->setActive(false);
        RedBulbsSetAI[i]->setActive(true);
    }
}

void playerColidcheck::AIresettingPossition() {
    AIWrapPass->transform().setPosition(AICharWrapPose);
    setBool(AIWrapPass, "Pattern1Gate", false);
    setBool(AIWrapPass, "Pattern2Gate", false);
    setBool(AIWrapPass, "Pattern3Gate", false);
    setBool(AIWrapPass, "Pattern4Gate", false);
    setBool(AIWrapPass, "Pattern5Gate", false);
    AIWrapPass->setActive(false);
    AIWrapPass->setActive(true);
    setBool(AICharacterPass, "AiRotateGate", false);
    setBool(AICharacterPass, "AiRotateGate", false);
    setBool(AICharacterPass, "BackDeathGate", false);
    setBool(AICharacterPass, "FrontDeathGate", false);
    AICharacterPass->setActive(false);
    AICharacterPass->setActive(true);
}

}  // namespace ju::contest
