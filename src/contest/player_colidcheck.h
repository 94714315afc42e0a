#pragma once
// The contest controller: one component that owns a whole match on the contest stage: both
// contestants' tries, bulbs, win counts, points and bonuses, the start gate and the two
// countdowns, the user's gate triggers and try reset, and the AI rival.
//
// Its code is split by concern: contest_setup.cpp (fields, start-up, names), start_gate.cpp
// (start button, countdown tick, timeout, release gate), user_tries.cpp (gate triggers,
// scoring, try reset) and ai_rival.cpp (the rival's tries).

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

class ResultPageScript;
class AdvancedWalkerController;

class playerColidcheck : public ju::ComponentOf<playerColidcheck> {
public:
    static constexpr const char* k_className = "playerColidcheck";

    playerColidcheck();

    // ---- fields, in declaration order (editor-assigned references, then state with defaults) ----
    ju::Object* PassingTestObj = nullptr;
    ju::Object* PassingTestObjTwo = nullptr;
    ju::Object* mainCharacter = nullptr;
    ju::Object* DummyCharacter = nullptr;
    int32_t Functiongate = 1;
    bool HitButWinGatePass = false;
    bool HitDead = false;
    ju::Object* OriginalCharacter = nullptr;
    int32_t PosLockGate = 1;
    int32_t WinPoseLockGate = 1;
    int32_t FrontBackGate = 1;  ///< stair part touched last: 1 the front face, 0 the stair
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
    int32_t BackDeathGateAI = 0;
    int32_t FrontDeathGateAI = 0;
    int32_t PassingGameOverGate = 1;
    int32_t AIRandomID = 1;
    int32_t AIRandomPlayerRank = 1;
    int32_t AIWinorFailGate = 0;  ///< rival's latest drawn outcome: 1 clean, 0 fall
    std::vector<ju::Object*> userTryBulbsSet;
    std::vector<ju::Object*> AITryBulbsSet;
    int32_t UserTryCount = 0;
    int32_t UserFailedGate = 0;
    int32_t AITryCount = 0;
    int32_t AIFailedGate = 0;  ///< rival's current try as scored: 1 clean, 0 fall
    ju::Label* Timertextpass = nullptr;
    ju::Label* AITimertextpass = nullptr;
    int32_t TimerCount = 6;  ///< the user's countdown (whole seconds)
    ju::Text3D* AiNameRollertextPass = nullptr;
    ju::Label* AINameTextUpperPass = nullptr;
    int32_t GamehasStartedGate = 0;
    ju::Object* StartingButtonPass = nullptr;
    ju::Object* TimesUpPanelPass = nullptr;
    int32_t TimerFuncGate = 0;
    int32_t randompickAistart = 0;
    int32_t AiRealseGate = 0;
    int32_t TimerCountTwo = 6;  ///< the rival's countdown (whole seconds)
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
    ResultPageScript* PassingResultScript = nullptr;
    ju::AudioSource* sourceSlam = nullptr;
    ju::AudioSource* sourceSlamYell = nullptr;
    ju::AudioSource* sourceCHeeringshort = nullptr;
    ju::AudioSource* sourceAwwSoundEffect = nullptr;
    ju::Object* JumpButtonPass = nullptr;
    ju::Object* PuchUpButtonPass = nullptr;
    ju::Object* JumpTextPass = nullptr;
    ju::Object* MoveTextPass = nullptr;
    ju::Label* PassingMyNameTxt = nullptr;
    int32_t HitSoundGatePass = 0;
    ju::Object* SideBarPackPass = nullptr;
    ju::Object* GreenPerfectBarPass = nullptr;
    ju::Object* YellowGoodBarPass = nullptr;
    ju::Object* OrangeLowBarPass = nullptr;
    ju::Object* RedFailBarPass = nullptr;
    ju::Object* AiHeadtxtPass = nullptr;
    ju::Object* PlayerHeadtxtPass = nullptr;
    AdvancedWalkerController* PassingSecondScript = nullptr;
    std::vector<std::string> names;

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

    // ---- operations ----
    std::string GetRandomName();
    void GameResetFuncOutter();
    void AiActivationFunc();
    void AiStartingOutsideFunc();
    void GameStartingCallFunc();

private:
    // start gate and countdown
    void CheckingGameStartedLoop();
    void StartTimerCallFunc();
    void AIAutostartingFunc();
    void TimesUpFunc();
    ju::Sequence StartTimerSlowerFunc();
    ju::Sequence CheckingGameStartedLoopSlower();

    // user tries
    void chanceManageFuncUser();
    void ResultPageCallingFunc();
    void slam();
    void placeDummyFigure();
    ju::Sequence WinAnimActivateFunc();
    ju::Sequence UserAutoResetterSlower();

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

    /// the character's trigger entries reach onTriggerEntry through this
    ju::TriggerSubscription m_characterTriggers;
    /// listener id on PassingSecondScript->OnReleaseCall (0: not listening)
    int m_releaseCallListener = 0;

    friend class ContestTestAccess;
};

/// The timeout colour of a try marker: 255, 48, 0 at full opacity.
inline constexpr ju::Vec4 k_timeoutColour{1.0f, 48.0f / 255.0f, 0.0f, 1.0f};

/// Loads "SomeLevel" when the user presses on its object's collider. Nothing attaches it.
class ExampleClass : public ju::ComponentOf<ExampleClass> {
public:
    static constexpr const char* k_className = "ExampleClass";
    /// the pointer went down on this object's collider
    void OnMouseDown();
};

/// The answer of an IP-address location lookup; nothing creates, fills or reads it.
struct Country {
    std::string businessName, businessWebsite, city, continent, country, countryCode, ipName, ipType, isp, lat, lon,
        org, query, region, status;
};

/// A component with no fields and no operations; nothing attaches it.
class LocalFinderScipt : public ju::ComponentOf<LocalFinderScipt> {
public:
    static constexpr const char* k_className = "LocalFinderScipt";
};
