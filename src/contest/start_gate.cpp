// The start button, the countdown tick that drives both countdowns, the timeout that burns a
// try, the polling loop on the release key, and the gate through which the rival is released.

#include <string>

#include "contest/contest_access.h"
#include "contest/player_colidcheck.h"
#include "results/result_page_script.h"

namespace ju::contest {

void playerColidcheck::GameStartingCallFunc() {
    StartingButtonPass->setActive(false);
    JumpTextPass->setActive(true);
    MoveTextPass->setActive(false);
    engine().prefs().setInt("StartedGameGateDone", 0);
    StartTimerCallFunc();
    engine().analytics().gameStarted();
}

// Runs the countdown as a chain: each call drops the pending tick and starts a new one, and each
// tick ends by calling back here. Once the stored key is no longer 0, no further tick starts,
// which halts both countdowns.
void playerColidcheck::StartTimerCallFunc() {
    stopSequence("StartTimerSlowerFunc");
    GamehasStartedGate = engine().prefs().getInt("StartedGameGateDone");
    if (GamehasStartedGate == 0) startSequence("StartTimerSlowerFunc", StartTimerSlowerFunc());
    if (TimerCount <= 0) {
        // Ticks go on below zero while the reset is pending, so the label is put back to "0" each
        // time.
        setText(Timertextpass, "0");
        TimesUpFunc();
    }
}

Sequence playerColidcheck::StartTimerSlowerFunc() {
    co_await wait(k_countdownTick);
    if (GamehasStartedGate == 0) TimerCount -= 1;
    setText(Timertextpass, std::to_string(TimerCount));
    if (TimerCountTwo >= 0) {
        TimerCountTwo -= 1;
        setText(AITimertextpass, std::to_string(TimerCountTwo));
    }
    // Compared after the step, so the rival goes on the tick that reaches the drawn value.
    if (TimerCountTwo == randompickAistart) AIAutostartingFunc();
    StartTimerCallFunc();
}

void playerColidcheck::TimesUpFunc() {
    // The first test lets one timeout burn only one try, although later ticks call this again
    // before the reset; the second spares a user who has already jumped.
    if (TimerFuncGate != 0 || GamehasStartedGate != 0) return;
    TimerFuncGate = 1;
    UserTryCount += 1;
    PassingGameOverGate = engine().prefs().getInt("GameOverGate");
    if (PassingGameOverGate == 0) TimesUpPanelPass->setActive(true);
    if (UserTryCount >= 1 && UserTryCount <= 4) {
        Object* marker = userTryBulbsSet[static_cast<size_t>(UserTryCount - 1)];
        marker->setActive(true);
        setColor(marker, k_timeoutColour);
    }
    // The fourth try ends the match, so the result page replaces the panel.
    if (UserTryCount == 4) {
        TimesUpPanelPass->setActive(false);
        PassingResultScript->CallingResultPageFunc();
    }
    restartSequence("UserAutoResetterSlower", UserAutoResetterSlower());
}

void playerColidcheck::CheckingGameStartedLoop() {
    restartSequence("CheckingGameStartedLoopSlower", CheckingGameStartedLoopSlower());
}

Sequence playerColidcheck::CheckingGameStartedLoopSlower() {
    co_await wait(k_releasePollInterval);
    GamehasStartedGate = engine().prefs().getInt("StartedGameGateDone");
    CheckingGameStartedLoop();
}

void playerColidcheck::AiStartingOutsideFunc() { AIAutostartingFunc(); }

void playerColidcheck::AIAutostartingFunc() {
    // Both the countdown and the jump key's release call lead here; the gate keeps them from
    // starting the same rival try twice.
    if (AiRealseGate != 0) return;
    AiRealseGate = 1;
    AiActivationFunc();
    randompickAistart = engine().random().rangeInt(k_rivalReleaseFirst, k_rivalReleaseEnd);
}

}  // namespace ju::contest
