// The user's tries: the four gate volumes, the fall check, scoring with its bonuses, and the
// try reset that puts the stage back and re-arms the countdown.

#include "character/advanced_walker_controller.h"
#include "contest/contest_access.h"
#include "contest/player_colidcheck.h"
#include "platform/physics.h"
#include "results/result_page_script.h"

namespace ju::contest {

// Any trigger entry, whatever its tag, clears HitButWinGatePass, and the Midgate branch below sets
// it again. The gates share HitDead: the stairs set it, Midgate clears it, and both the win gate
// and the delayed fall check read it to decide how the try went.
void playerColidcheck::onTriggerEntry(Collider& other) {
    const std::string& tag = other.object().tag();
    HitButWinGatePass = false;
    // WinPoseLockGate lets the win gate act once per try; GameResetFuncOutter sets it back to 1.
    if (tag == "WonGate" && WinPoseLockGate == 1) {
        WinPoseLockGate = 0;
        if (!HitDead) {
            WinCameraPass->setActive(true);
            // HitDead is false here, so this call counts the try as clean.
            chanceManageFuncUser();
            // Switching the object off and on activates it afresh. An Animator restarts at its
            // entry state on activation but keeps its parameters, so both bools are written below
            // as a pair to replace the previous outcome.
            AIFInalWinChar->setActive(false);
            AIFInalWinChar->setActive(true);
            if (AIWinorFailGate == 1) {
                setBool(AIFInalWinChar, "FailGateAi", false);
                setBool(AIFInalWinChar, "WinGateAi", true);
            }
            if (AIWinorFailGate == 0) {
                setBool(AIFInalWinChar, "FailGateAi", true);
                setBool(AIFInalWinChar, "WinGateAi", false);
            }
        }
        setBool(mainCharacter, "DoneJumpGate", true);
    }
    if (tag == "StairFront") {
        HitDead = true;
        slam();
        placeDummyFigure();
        PassingTestObj->setActive(false);
        // confirmFall reads this after the delay: 1 selects the front fall, 0 the back fall. A
        // second stair hit within the delay therefore still changes the direction.
        FrontBackGate = 1;
        startSequence("WinAnimActivateFunc", WinAnimActivateFunc());
    }
    if (tag == "Stair") {
        slam();
        HitDead = true;
        FrontBackGate = 0;
        placeDummyFigure();
        PassingTestObj->setActive(false);
        startSequence("WinAnimActivateFunc", WinAnimActivateFunc());
    }
    if (tag == "Midgate") {
        PassingTestObjTwo->setActive(false);
        HitButWinGatePass = true;
        // Clearing HitDead calls off a fall check that is still waiting: it wakes, sees false and
        // ends without confirmFall.
        HitDead = false;
        WindetectorPAss->setActive(true);
        startSequence("WinAnimActivateFunc", WinAnimActivateFunc());
    }
}

void playerColidcheck::slam() {
    // The flag lives in the preferences, so the sounds play for the first hit only, until the try
    // reset writes 0 again.
    HitSoundGatePass = engine().prefs().getInt("HitSoundGate");
    if (HitSoundGatePass == 0) {
        HitSoundGatePass = 1;
        engine().prefs().setInt("HitSoundGate", 1);
        play(sourceSlam);
        play(sourceSlamYell);
    }
}

void playerColidcheck::placeDummyFigure() {
    // The dummy takes the position of the first hit; later hits in the same try leave it there.
    if (PosLockGate == 1) {
        PosLockGate = 0;
        DummyCharacter->transform().setPosition(OriginalCharacter->transform().position());
    }
}

Sequence playerColidcheck::WinAnimActivateFunc() {
    // The stairs and Midgate all start this sequence, but Functiongate admits one run per try and
    // the others end here at once.
    if (Functiongate != 1) co_return;
    Functiongate = 0;
    co_await wait(k_fallCheckDelay);
    // HitDead is read after the wait, not before it, so what happens during the delay decides the
    // result.
    if (!HitDead) co_return;
    confirmFall();
}

void playerColidcheck::confirmFall() {
    if (FrontBackGate == 1) {
        setBool(DummyAnimCharacter, "DeadFrontGate", true);
        setBool(DummyAnimCharacter, "DeadBackGate", false);
    }
    if (FrontBackGate == 0) {
        setBool(DummyAnimCharacter, "DeadFrontGate", false);
        setBool(DummyAnimCharacter, "DeadBackGate", true);
    }
    if (UserFailedGate == 0) {
        UserFailedGate = 1;
        // This has to run before mainCharacter is switched off below, because chanceManageFuncUser
        // returns at once for an inactive character and the failed try would not be counted.
        chanceManageFuncUser();
    }
    DummyCharacter->setActive(true);
    mainCharacter->setActive(false);
}

void playerColidcheck::chanceManageFuncUser() {
    // Once confirmFall has hidden the character, a late win gate can neither count a second try
    // nor restart the reset.
    if (!mainCharacter->activeInHierarchy()) return;
    Prefs& store = engine().prefs();
    UserTryCount += 1;
    const int n = UserTryCount;
    // Tries 1 to 4 map to indices 0 to 3 of the bulb sets. A higher count changes no bulbs or
    // scores but still reaches the reset below.
    if (n >= 1 && n <= 4) {
        const auto i = static_cast<size_t>(n - 1);
        userTryBulbsSet[i]->setActive(true);
        if (!HitDead) {
            if (n <= 3) play(sourceCHeeringshort);
            JumpButtonPass->setActive(false);
            UserWinCounterPass += 1;
            store.setInt("UserWinCountsPassFinal", UserWinCounterPass);
            GreenBulbsSetUser[i]->setActive(true);
            RedBulbsSetUser[i]->setActive(false);
            UserMissionScoreTotal += k_pointsPerCleanTry;
            store.setFloat("UserMissionTotalScore", UserMissionScoreTotal);
            SuperHeroBonusTotal += k_superHeroBonusPerCleanTry;
            SuperHeroCountNumber += 1;
            store.setFloat("SuperHeroTotalPass", SuperHeroBonusTotal);
            store.setInt("SuperHeroBonusGate", 1);
            AllGreenBonusTotal += k_allGreenBonusPerCleanTry;
            store.setFloat("AllgreenBonusTotal", AllGreenBonusTotal);
            if (n == 4) PassingResultScript->CallingResultPageFunc();
        } else {
            GreenBulbsSetUser[i]->setActive(false);
            RedBulbsSetUser[i]->setActive(true);
            store.setInt("FailedHittedForSoundsPass", 1);
            if (n == 3 && (SuperHeroCountNumber == 0 || SuperHeroCountNumber == 2)) {
                SuperHeroCountNumber = 0;
                store.setInt("SuperHeroBonusGate", 0);
            }
            if (n == 4) {
                // Three clean tries bring the count to 3, so a failed fourth leaves the bonus gate
                // as it is; with 2 or fewer the gate is closed. The accumulated
                // SuperHeroBonusTotal is not touched.
                if (SuperHeroCountNumber >= 0 && SuperHeroCountNumber <= 2) {
                    SuperHeroCountNumber = 0;
                    store.setInt("SuperHeroBonusGate", 0);
                }
                PassingResultScript->CallingResultPageFunc();
            }
        }
    }
    restartSequence("UserAutoResetterSlower", UserAutoResetterSlower());
}

Sequence playerColidcheck::UserAutoResetterSlower() {
    co_await wait(k_tryResetDelay);
    GameResetFuncOutter();
    // This and the lines after it run even when GameResetFuncOutter returned early because the
    // game is over.
    PassingSecondScript->ResettingBackFunc();
    TimerFuncGate = 0;
    TimesUpPanelPass->setActive(false);
}

void playerColidcheck::GameResetFuncOutter() {
    Prefs& store = engine().prefs();
    PassingGameOverGate = store.getInt("GameOverGate");
    // With the game over, the stage stays as the last try left it and no new countdown starts.
    if (PassingGameOverGate != 0) return;
    UserFailedGate = 0;
    HitButWinGatePass = false;
    HitDead = false;
    // Functiongate, PosLockGate and WinPoseLockGate are the one-shot locks of a try; one left at 0
    // would disable its step in the next try.
    Functiongate = 1;
    PosLockGate = 1;
    WinPoseLockGate = 1;
    FrontBackGate = 1;
    store.setInt("FailedHittedForSoundsPass", 0);
    // A new try begins: whatever kept the last one from ending is over.
    m_triesBeforeThisTry = UserTryCount;
    m_haveLastFeet = false;
    m_resting = false;
    stopSequence("RestingTryCheck");
    stopSequence("StrayFallCheck");
    setBool(CammeraPass, "CamSlowGate", false);
    CammeraPass->setActive(false);
    CammeraPass->setActive(true);
    DummyCharacter->transform().setPosition(DummyCharPose);
    OriginalCharacter->transform().setPosition(OriginalCharPos);
    // Animator parameters survive reactivation, so the pose bools are cleared by hand; otherwise
    // the restarted state machines would read the last try's outcome.
    setBool(DummyAnimCharacter, "DeadFrontGate", false);
    setBool(DummyAnimCharacter, "DeadBackGate", false);
    setBool(mainCharacter, "DoneJumpGate", false);
    OriginalCharacter->setActive(false);
    mainCharacter->setActive(false);
    DummyCharacter->setActive(false);
    AIFInalWinChar->setActive(false);
    OriginalCharacter->setActive(true);
    mainCharacter->setActive(true);
    WinCameraPass->setActive(false);
    WindetectorPAss->setActive(false);
    AiHeadtxtPass->setActive(true);
    PlayerHeadtxtPass->setActive(true);
    SideBarPackPass->setActive(true);
    GreenPerfectBarPass->setActive(false);
    YellowGoodBarPass->setActive(false);
    OrangeLowBarPass->setActive(false);
    RedFailBarPass->setActive(false);
    store.setInt("StartedGameGateDone", 0);
    TimerCount = k_countdownStart;
    GamehasStartedGate = 0;
    PlayerStepSetPass->setActive(true);
    ButtonCoverPass->setActive(false);
    HitSoundGatePass = 0;
    store.setInt("HitSoundGate", 0);
    JumpButtonPass->setActive(false);
    PuchUpButtonPass->setActive(true);
    JumpTextPass->setActive(true);
    // The countdown starts last, after TimerCount and GamehasStartedGate hold their starting
    // values.
    StartTimerCallFunc();
}

void playerColidcheck::ResultPageCallingFunc() { PassingResultScript->CallingResultPageFunc(); }

}  // namespace ju::contest
