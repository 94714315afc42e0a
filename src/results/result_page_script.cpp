#include "results/result_page_script.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/number_format.h"
#include "platform/object.h"
#include "platform/saturate.h"
#include "platform/ui.h"

namespace ju::results {

void ResultPageScript::visitFields(FieldVisitor& v) {
    JU_FIELD(v, userMissionScoreText);
    JU_FIELD(v, AIMissionScoreText);
    JU_FIELD(v, SuperHeroBonustext);
    JU_FIELD(v, AllGreenBonustext);
    JU_FIELD(v, PassinguserWinTotal);
    JU_FIELD(v, PassingAIWinTotal);
    JU_FIELD(v, PassingSuperHeroBonus);
    JU_FIELD(v, PassingAllgreenBonus);
    JU_FIELD(v, SuperHeroGatePass);
    JU_FIELD(v, PassingGameMenuPanel);
    JU_FIELD(v, HelpPagepass);
    JU_FIELD(v, LeaderboardPagePass);
    JU_FIELD(v, AudioMuteButtonPass);
    JU_FIELD(v, MainCharacterPass);
    JU_FIELD(v, AudioOnButtonPass);
    JU_FIELD(v, AudioSettingsPagePass);
    JU_FIELD(v, MainCameraPass);
    JU_FIELD(v, FinishingCameraPass);
    JU_FIELD(v, WinnerCameraResult);
    JU_FIELD(v, PlaybuttonsSetPass);
    JU_FIELD(v, TopBarPassing);
    JU_FIELD(v, WinButtonSetPass);
    JU_FIELD(v, FailCameraResult);
    JU_FIELD(v, FailedButtonSetPass);
    JU_FIELD(v, BlackBackImgPass);
    JU_FIELD(v, UserWinCounterPass);
    JU_FIELD(v, AIWinCounterPass);
    JU_FIELD(v, sourceCHeeringshort);
    JU_FIELD(v, sourceAwwSoundEffect);
    JU_FIELD(v, LoadigPanel);
    JU_FIELD(v, Loadingtxt1);
    JU_FIELD(v, Loadingtxt2);
    JU_FIELD(v, Loadingtxt3);
}

// ---------------------------------------------------------------- the result page

void ResultPageScript::CallingResultPageFunc() {
    // The verdict waits; the labels show the totals of this moment at once.
    restartSequence("ResultPagePopUpSlower", ResultPagePopUpSlower());
    Prefs& store = engine().prefs();
    const std::string& locale = engine().app().locale();
    PassinguserWinTotal = store.getFloat("UserMissionTotalScore");
    PassingAIWinTotal = store.getFloat("AIMissionTotalScore");
    userMissionScoreText->setText(wholeNumberText(PassinguserWinTotal, locale));
    AIMissionScoreText->setText(wholeNumberText(PassingAIWinTotal, locale));
    SuperHeroGatePass = store.getInt("SuperHeroBonusGate");
    PassingSuperHeroBonus = store.getFloat("SuperHeroTotalPass");
    // Without the bonus the label keeps whatever it showed before.
    if (SuperHeroGatePass == 1) SuperHeroBonustext->setText(wholeNumberText(PassingSuperHeroBonus, locale));
    PassingAllgreenBonus = store.getFloat("AllgreenBonusTotal");
    AllGreenBonustext->setText(generalNumberText(PassingAllgreenBonus, locale));
}

Sequence ResultPageScript::ResultPagePopUpSlower() {
    co_await wait(3.0);
    BlackBackImgPass->setActive(true);
    co_await wait(0.2);
    BlackBackImgPass->setActive(false);
    Prefs& store = engine().prefs();
    // The counts are read now, not at the call: a rival try scored meanwhile still counts.
    UserWinCounterPass = store.getInt("UserWinCountsPassFinal");
    AIWinCounterPass = store.getInt("AIWinCountsPassFinal");
    if (UserWinCounterPass < AIWinCounterPass) {
        // A lost match sends the player back to the first level before any button is pressed.
        store.setInt("CurrentLevelSave", 1);
        MainCameraPass->setActive(false);
        FinishingCameraPass->setActive(false);
        FailCameraResult->setActive(true);
        PlaybuttonsSetPass->setActive(false);
        TopBarPassing->setActive(false);
        FailedButtonSetPass->setActive(true);
        sourceAwwSoundEffect->play();
    } else {
        // Equal counts, none and none included, are a win.
        WinnerCameraResult->setActive(true);
        FinishingCameraPass->setActive(false);
        PlaybuttonsSetPass->setActive(false);
        TopBarPassing->setActive(false);
        WinButtonSetPass->setActive(true);
        MainCameraPass->setActive(false);
        MainCharacterPass->setActive(false);
        sourceCHeeringshort->play();
    }
    store.setInt("GameOverGate", 1);
    store.setInt("AIWinCountsPassFinal", 0);
    store.setInt("UserWinCountsPassFinal", 0);
}

void ResultPageScript::NextButtonBeforeCall() {
    restartSequence("NextGameLoadSlowerFunc", NextGameLoadSlowerFunc());
    reportGameFinished();
}

void ResultPageScript::RestartButtonBeforeCall() {
    restartSequence("RestartGameSlowerFunc", RestartGameSlowerFunc());
    reportGameFinished();
}

void ResultPageScript::reportGameFinished() {
    // The score reported is the rival's points as the page shows them, after a loss as well.
    engine().analytics().gameFinished(true, PassingAIWinTotal);
}

Sequence ResultPageScript::NextGameLoadSlowerFunc() { return LoadingThenLeave(0.5, &ResultPageScript::NextButtonFunc); }

// The restart leaves half a second sooner than the next level does.
Sequence ResultPageScript::RestartGameSlowerFunc() {
    return LoadingThenLeave(0.0, &ResultPageScript::RestartButtonFunc);
}

Sequence ResultPageScript::HomeLoadSlowerFunc() { return LoadingThenLeave(0.0, &ResultPageScript::LeaveForMainMenu); }

Sequence ResultPageScript::LoadingThenLeave(double lastWait, void (ResultPageScript::*leave)()) {
    // The loading overlay, its three labels shown one at a time: 1, 2, 3, then 1 again.
    LoadigPanel->setActive(true);
    for (int step = 1; step <= 3; ++step) {
        co_await wait(1.0);
        rollLoadingLabels(step, *Loadingtxt1, *Loadingtxt2, *Loadingtxt3);
    }
    if (lastWait > 0.0) co_await wait(lastWait);
    (this->*leave)();
}

void ResultPageScript::LeaveForMainMenu() { engine().loadSceneAsync("MainMenu"); }

void ResultPageScript::NextButtonFunc() {
    Prefs& store = engine().prefs();
    // No highest level: past level 6 the matches simply play without a hazard.
    store.setInt("CurrentLevelSave", addSaturated(store.getInt("CurrentLevelSave"), 1));
    WinnerCameraResult->setActive(false);
    MainCameraPass->setActive(true);
    FinishingCameraPass->setActive(false);
    PlaybuttonsSetPass->setActive(true);
    TopBarPassing->setActive(true);
    WinButtonSetPass->setActive(false);
    engine().loadSceneAsync("GameReloader");
}

void ResultPageScript::RestartButtonFunc() {
    WinnerCameraResult->setActive(false);
    MainCameraPass->setActive(true);
    FinishingCameraPass->setActive(false);
    PlaybuttonsSetPass->setActive(true);
    TopBarPassing->setActive(true);
    WinButtonSetPass->setActive(false);
    // The level stays: a loss already set it to 1, a win plays the same level again.
    engine().prefs().setInt("GameOverGate", 0);
    engine().loadSceneAsync("GameReloader");
}

// ---------------------------------------------------------------- the in-game menu

void ResultPageScript::GameMenuOpenFunc() { PassingGameMenuPanel->setActive(true); }
void ResultPageScript::GameMenuCloseFunc() { PassingGameMenuPanel->setActive(false); }
void ResultPageScript::GoHelpFunc() { HelpPagepass->setActive(true); }
void ResultPageScript::CloseHelpPageFunc() { HelpPagepass->setActive(false); }
void ResultPageScript::GoAudioFunc() { AudioSettingsPagePass->setActive(true); }
void ResultPageScript::CloseSoundsPageFunc() { AudioSettingsPagePass->setActive(false); }
void ResultPageScript::GoLeadersFunc() { LeaderboardPagePass->setActive(true); }
void ResultPageScript::CloseLeaderboardPageFunc() { LeaderboardPagePass->setActive(false); }

// The audio buttons do what they show: the on-button silences the game and shows the mute
// button; the mute button brings the sound back and shows the on-button.
void ResultPageScript::AudioOnButoonFunc() {
    AudioMuteButtonPass->setActive(true);
    AudioOnButtonPass->setActive(false);
    engine().service<AudioSystem>().setMasterVolume(0.0f);
}

void ResultPageScript::AudioMuteButoonFunc() {
    AudioMuteButtonPass->setActive(false);
    AudioOnButtonPass->setActive(true);
    engine().service<AudioSystem>().setMasterVolume(1.0f);
}

// HOME leaves the contest for the main menu the way the result page's buttons leave it, through
// the loading labels; a match left this way is not reported as finished.
void ResultPageScript::GoHomeFunc() { restartSequence("HomeLoadSlowerFunc", HomeLoadSlowerFunc()); }
void ResultPageScript::MuteAudioFunc() {}
void ResultPageScript::ActiveAudioFunc() {}

// ---------------------------------------------------------------- the sound

void ResultPageScript::onStart() {
    // A fresh contest scene sounds as its audio buttons say: on unless the scene shows it muted.
    engine().service<AudioSystem>().setMasterVolume(AudioMuteButtonPass->activeSelf() ? 0.0f : 1.0f);
}

void ResultPageScript::onDestroy() {
    // The choice is not stored: leaving the scene brings the sound back for the next one.
    if (auto* audio = engine().findService<AudioSystem>()) audio->setMasterVolume(1.0f);
}

}  // namespace ju::results
