#pragma once
// The result page of the contest scene and its in-game menu. When the user's fourth try is
// resolved the page fills the four score labels, flashes black, decides the match on the two
// sides' clean-try counts (equal counts win) and shows the win or the loss view; its next-level
// and restart buttons report the finished game and leave through the reload scene. The menu
// operations switch pages on and off: nothing pauses, nothing is stored; the audio buttons also
// silence the game and bring its sound back, and HOME leaves for the main menu.

#include <cstdint>

#include "platform/component.h"

namespace ju {
class Object;
class Label;
class AudioSource;
}  // namespace ju

namespace ju::results {

class ResultPageScript : public ju::ComponentOf<ResultPageScript> {
public:
    static constexpr const char* k_className = "ResultPageScript";

    // ---- fields, in declaration order (editor-assigned references and copies of store values) ----
    ju::Label* userMissionScoreText = nullptr;
    ju::Label* AIMissionScoreText = nullptr;
    ju::Label* SuperHeroBonustext = nullptr;
    ju::Label* AllGreenBonustext = nullptr;
    float PassinguserWinTotal = 0.0f;    ///< the user's points as read at the call
    float PassingAIWinTotal = 0.0f;      ///< the rival's points as read at the call; the reported score
    float PassingSuperHeroBonus = 0.0f;  ///< SuperHero bonus total as read at the call
    float PassingAllgreenBonus = 0.0f;   ///< All-green bonus total as read at the call
    int32_t SuperHeroGatePass = 0;       ///< 1 when the SuperHero label is to be filled
    ju::Object* PassingGameMenuPanel = nullptr;
    ju::Object* HelpPagepass = nullptr;
    ju::Object* LeaderboardPagePass = nullptr;
    ju::Object* AudioMuteButtonPass = nullptr;
    ju::Object* MainCharacterPass = nullptr;
    ju::Object* AudioOnButtonPass = nullptr;
    ju::Object* AudioSettingsPagePass = nullptr;
    ju::Object* MainCameraPass = nullptr;
    ju::Object* FinishingCameraPass = nullptr;
    ju::Object* WinnerCameraResult = nullptr;
    ju::Object* PlaybuttonsSetPass = nullptr;
    ju::Object* TopBarPassing = nullptr;
    ju::Object* WinButtonSetPass = nullptr;
    ju::Object* FailCameraResult = nullptr;
    ju::Object* FailedButtonSetPass = nullptr;
    ju::Object* BlackBackImgPass = nullptr;
    int32_t UserWinCounterPass = 0;  ///< the user's clean tries as read at the verdict
    int32_t AIWinCounterPass = 0;    ///< the rival's clean tries as read at the verdict
    ju::AudioSource* sourceCHeeringshort = nullptr;
    ju::AudioSource* sourceAwwSoundEffect = nullptr;
    ju::Object* LoadigPanel = nullptr;
    ju::Object* Loadingtxt1 = nullptr;
    ju::Object* Loadingtxt2 = nullptr;
    ju::Object* Loadingtxt3 = nullptr;

    void visitFields(ju::FieldVisitor& v) override;

    // ---- result page ----
    /// called by the contest controller when the user's fourth try is resolved (or timed out)
    void CallingResultPageFunc();
    /// bound to the win page's next-level button
    void NextButtonBeforeCall();
    /// bound to the loss page's restart button
    void RestartButtonBeforeCall();
    /// last step of the next-level loading: one level up, then the reload scene
    void NextButtonFunc();
    /// last step of the restart loading: the same level again, through the reload scene
    void RestartButtonFunc();

    // ---- in-game menu, each bound to a button ----
    void GameMenuOpenFunc();
    void GameMenuCloseFunc();
    void GoHelpFunc();
    void CloseHelpPageFunc();
    void GoAudioFunc();
    void CloseSoundsPageFunc();
    void GoLeadersFunc();
    void CloseLeaderboardPageFunc();
    void AudioOnButoonFunc();
    void AudioMuteButoonFunc();
    /// the loading labels, then the main menu "MainMenu" (no finished-game report)
    void GoHomeFunc();
    /// bound beside the audio buttons; the buttons' own operations do the muting
    void MuteAudioFunc();
    void ActiveAudioFunc();

    /// the sound follows the audio buttons the scene starts with
    void onStart() override;
    /// leaving the scene brings the sound back: the choice is not stored
    void onDestroy() override;

private:
    ju::Sequence ResultPagePopUpSlower();
    ju::Sequence NextGameLoadSlowerFunc();
    ju::Sequence RestartGameSlowerFunc();
    ju::Sequence HomeLoadSlowerFunc();
    /// the loading overlay with its labels cycling, `lastWait` more seconds, then `leave`
    ju::Sequence LoadingThenLeave(double lastWait, void (ResultPageScript::*leave)());
    void LeaveForMainMenu();
    void reportGameFinished();
};

}  // namespace ju::results
