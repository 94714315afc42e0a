#pragma once
// The contest controller: one component that owns a whole match on the contest stage: both
// contestants' tries, bulbs, win counts, points and bonuses, the start gate and the two
// countdowns, the user's gate triggers and try reset, and the AI rival.
//
// Its code is split by concern: contest_setup.cpp (fields, start-up, names), start_gate.cpp
// (start button, countdown tick, timeout, release gate), user_tries.cpp (gate triggers,
// scoring, try reset), stray_tries.cpp (tries the gates cannot end) and ai_rival.cpp (the
// rival's tries).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace ju {
class Object;
class Label;
class Text3D;
class AudioSource;
class Collider;
}  // namespace ju

namespace ju::results {
class ResultPageScript;
}
namespace ju::character {
class AdvancedWalkerController;
}

namespace ju::contest {

class playerColidcheck : public ju::ComponentOf<playerColidcheck> {
public:
    static constexpr const char* k_className = "playerColidcheck";

    playerColidcheck();

    // ---- the match's numbers, as designed ----
    static constexpr float k_pointsPerCleanTry = 550.0f;  ///< added to a side's total by each clean try (points)
    static constexpr float k_superHeroBonusPerCleanTry = 100.0f;  ///< SuperHero bonus of a clean user try (points)
    static constexpr float k_allGreenBonusPerCleanTry = 150.0f;   ///< All-green bonus of a clean user try (points)
    static constexpr int32_t k_countdownStart = 6;                ///< where both countdowns start (whole seconds)
    static constexpr double k_countdownTick = 1.0;                ///< one countdown step (s)
    static constexpr double k_releasePollInterval = 0.5;          ///< the release-key loop's period (s)
    static constexpr double k_fallCheckDelay = 0.06;  ///< from a try's first gate entry to its fall check (s)
    static constexpr double k_tryResetDelay = 3.2;    ///< from a user try's outcome to its reset (s)
    // the rival's try, from its release
    static constexpr double k_rivalTurnDelay = 0.008;   ///< until it turns toward the stair (s)
    static constexpr double k_rivalTurnLength = 0.009;  ///< how long the turn's parameter stays set (s)
    static constexpr double k_rivalFallDelay = 3.15;    ///< from the turn to a fall's pose (s)
    static constexpr double k_rivalRearmDelay = 3.6;    ///< until it can be released again (s)
    static constexpr double k_rivalResultDelay = 3.8;   ///< until its try is scored and its bulb lit (s)
    static constexpr double k_rivalResetDelay = 2.0;    ///< after its try's last step, until it is back on its mark (s)
    /// the rival's countdown value that releases it is drawn from [first, end): 3 or 4
    static constexpr int32_t k_rivalReleaseFirst = 3;
    static constexpr int32_t k_rivalReleaseEnd = 5;
    // tries the gates cannot end
    static constexpr float k_restSpeed = 0.1f;      ///< a grounded character slower than this is at rest (units/s)
    static constexpr double k_restHintDelay = 0.4;  ///< at rest this long, the steering hint shows (s)
    static constexpr double k_restLimit = 3.0;      ///< from the steering hint at rest to the try scored as a fall (s)

    // ---- fields, in declaration order (editor-assigned references, then state with defaults) ----
    ju::Object* PassingTestObj = nullptr;
    ju::Object* PassingTestObjTwo = nullptr;
    ju::Object* mainCharacter = nullptr;
    ju::Object* DummyCharacter = nullptr;
    int32_t Functiongate = 1;        ///< 1 until this try's fall check has begun (it sets 0); the try reset sets 1
    bool HitButWinGatePass = false;  ///< true once "Midgate" is crossed; every trigger entry and the try reset clear it
    bool HitDead = false;  ///< true once "Stair" or "StairFront" is touched; "Midgate" and the try reset clear it
    ju::Object* OriginalCharacter = nullptr;
    int32_t PosLockGate = 1;      ///< 1 until a stair touch places the dummy figure (0); the try reset sets 1
    int32_t WinPoseLockGate = 1;  ///< 1 until a "WonGate" entry is handled in this try (0); the try reset sets 1
    int32_t FrontBackGate = 1;    ///< stair part touched last (trigger handler): 1 front face, 0 the stair; reset: 1
    ju::Object* DummyAnimCharacter = nullptr;
    ju::Object* WinCameraPass = nullptr;
    ju::Object* WindetectorPAss = nullptr;
    ju::Vec3 OriginalCharPos{0.0f};
    ju::Vec3 DummyCharPose{0.0f};
    ju::Vec3 AICharWrapPose{0.0f};
    ju::Object* CammeraPass = nullptr;
    ju::Object* AIWrapPass = nullptr;
    ju::Object* AICharacterPass = nullptr;
    ju::Object* AIFInalWinChar = nullptr;
    int32_t BackDeathGateAI = 0;      ///< 1: this rival try ends in the backward fall (patterns 1, 2), else 0; drawn
    int32_t FrontDeathGateAI = 0;     ///< 1: this rival try ends with "FrontDeathGate" (patterns 3-5), else 0; drawn
    int32_t PassingGameOverGate = 1;  ///< "GameOverGate" as last read: 0 match on, 1 ended by the result page
    int32_t AIRandomID = 1;
    int32_t AIRandomPlayerRank = 1;
    int32_t AIWinorFailGate = 0;  ///< rival's latest drawn outcome, set at each release: 1 clean, 0 fall
    std::vector<ju::Object*> userTryBulbsSet;
    std::vector<ju::Object*> AITryBulbsSet;
    int32_t UserTryCount = 0;
    int32_t UserFailedGate = 0;  ///< 0 until the fall check scores this try as a fall (1); the try reset sets 0
    int32_t AITryCount = 0;
    int32_t AIFailedGate = 0;  ///< rival's current try as scored, set at each release: 1 clean, 0 fall
    ju::Label* Timertextpass = nullptr;
    ju::Label* AITimertextpass = nullptr;
    int32_t TimerCount = k_countdownStart;  ///< the user's countdown (whole seconds)
    ju::Text3D* AiNameRollertextPass = nullptr;
    ju::Label* AINameTextUpperPass = nullptr;
    int32_t GamehasStartedGate = 0;  ///< "StartedGameGateDone" as read: 0, then 1 once the jump key is released
    ju::Object* StartingButtonPass = nullptr;
    ju::Object* TimesUpPanelPass = nullptr;
    int32_t TimerFuncGate = 0;      ///< 1 from a timeout until the end of the try reset that follows, else 0
    int32_t randompickAistart = 0;  ///< rival countdown value that releases it: 3 or 4, drawn at start and release
    int32_t AiRealseGate = 0;       ///< 1 from the rival's release until "AIStartingRandomCall" re-arms it (0)
    int32_t TimerCountTwo = k_countdownStart;  ///< the rival's countdown (whole seconds)
    float UserMissionScoreTotal = 6.0f;
    float AIMissionScoreTotal = 6.0f;
    float SuperHeroBonusTotal = 0.0f;
    float AllGreenBonusTotal = 0.0f;
    int32_t SuperHeroCountNumber = 0;
    int32_t AllGreenCountNumber = 0;
    int32_t UserWinCounterPass = 0;
    int32_t AIWinCounterPass = 0;
    int32_t CurrentLevelID = 0;
    ju::Object* ButtonCoverPass = nullptr;
    ju::Object* PlayerStepSetPass = nullptr;
    std::vector<ju::Object*> GreenBulbsSetAI;
    std::vector<ju::Object*> GreenBulbsSetUser;
    std::vector<ju::Object*> RedBulbsSetAI;
    std::vector<ju::Object*> RedBulbsSetUser;
    results::ResultPageScript* PassingResultScript = nullptr;
    ju::AudioSource* sourceSlam = nullptr;
    ju::AudioSource* sourceSlamYell = nullptr;
    ju::AudioSource* sourceCHeeringshort = nullptr;
    ju::AudioSource* sourceAwwSoundEffect = nullptr;
    ju::Object* JumpButtonPass = nullptr;
    ju::Object* PuchUpButtonPass = nullptr;
    ju::Object* JumpTextPass = nullptr;
    ju::Object* MoveTextPass = nullptr;
    ju::Label* PassingMyNameTxt = nullptr;
    int32_t HitSoundGatePass = 0;  ///< "HitSoundGate" as last read: 1 once the slam sounded in this try; reset to 0
    ju::Object* SideBarPackPass = nullptr;
    ju::Object* GreenPerfectBarPass = nullptr;
    ju::Object* YellowGoodBarPass = nullptr;
    ju::Object* OrangeLowBarPass = nullptr;
    ju::Object* RedFailBarPass = nullptr;
    ju::Object* AiHeadtxtPass = nullptr;
    ju::Object* PlayerHeadtxtPass = nullptr;
    character::AdvancedWalkerController* PassingSecondScript = nullptr;
    std::vector<std::string> names;
    /// The floor a character stands on in the user's lane (feet positions, world space): its
    /// corners, low and high. A character more than `stageMargin` past its sides, its ends or
    /// below it has left the stage. Equal corners: the stage has no edge to leave.
    ju::Vec3 stageFloorMin{0.0f};
    ju::Vec3 stageFloorMax{0.0f};
    float stageMargin = 1.0f;  ///< room past the floor's edges (over the walls) and under it (units)

    void visitFields(ju::FieldVisitor& v) override;

    // ---- engine hooks ----
    /// starts listening to the character's trigger entries (the controller sits on a stage object)
    /// and to the character controller's rival release call
    void onCreate() override;
    /// stops listening to the character controller
    void onDestroy() override;
    /// start-up: resets the match keys, records the start marks, hides the bulbs, names the rival
    void onStart() override;
    /// the character entered a trigger volume (this component listens to the character's entries)
    void onTriggerEntry(ju::Collider& other) override;
    /// called by the loop every physics step, after the character controller has moved the
    /// character: ends the tries that no gate will end (off the stage, or at rest)
    void onPhysicsStep() override;
    /// called by the loop every frame after the sequences: keeps the steering hint up at rest
    void onLateFrame() override;

    // ---- operations ----
    std::string GetRandomName();
    void GameResetFuncOutter();
    void AiActivationFunc();
    void AiStartingOutsideFunc();
    void GameStartingCallFunc();

private:
    // start gate and countdown
    void StartTimerCallFunc();
    void AIAutostartingFunc();
    void TimesUpFunc();
    ju::Sequence StartTimerSlowerFunc();

    // user tries
    void chanceManageFuncUser();
    void ResultPageCallingFunc();
    void slam();
    void placeDummyFigure();
    ju::Sequence WinAnimActivateFunc();
    /// the fall check's end: the fallen figure, the fall scored once, the character hidden
    void confirmFall();
    ju::Sequence UserAutoResetterSlower();

    // tries the gates cannot end
    /// true while this try is neither scored nor timed out, the match still on
    bool tryUndecided() const;
    bool offStage(const ju::Vec3& feet) const;
    /// marks the try a fall as a stair contact does and confirms it after the fall check's
    /// delay; the fallen figure goes down at `where`
    void strayFall(const ju::Vec3& where);
    ju::Sequence StrayFallCheck();
    /// the character came to rest: the steering hint, and still at rest 3 s later, the fall
    ju::Sequence RestingTryCheck();

    // AI rival
    void AIResttingFunction();
    void chanceManageFuncAI();
    void AIresettingPossition();
    ju::Sequence AIActivationFuncSlower();
    ju::Sequence AIStartingRandomCall();
    ju::Sequence AiTryResultIndcateSLower();
    ju::Sequence AIresettingPossitionSlower();

    // carried in the build, called by nothing
    void passingScoreMain();
    void missionRestartingFunc();
    /// the release-key polling loop: nothing starts it; once started, its sequence calls it again
    void CheckingGameStartedLoop();
    ju::Sequence CheckingGameStartedLoopSlower();

    /// the character's trigger entries reach onTriggerEntry through this
    ju::TriggerSubscription m_characterTriggers;
    /// listener id on PassingSecondScript->OnReleaseCall (0: not listening)
    int m_releaseCallListener = 0;
    /// UserTryCount when the current try began (start-up, then each try reset)
    int32_t m_triesBeforeThisTry = 0;
    ju::Vec3 m_lastFeet{0.0f};    ///< the character's position at the last physics step
    bool m_haveLastFeet = false;  ///< m_lastFeet holds a position of this try
    bool m_resting = false;       ///< at rest since the last step, the rest check running
    bool m_hintShown = false;     ///< the steering hint is up because the character came to rest

    friend class ContestTestAccess;
};

/// The timeout colour of a try marker: 255, 48, 0 at full opacity.
inline constexpr ju::Vec4 k_timeoutColour{1.0f, 48.0f / 255.0f, 0.0f, 1.0f};

}  // namespace ju::contest
