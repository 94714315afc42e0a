// The contest controller's fields, start-up and rival names.

#include "character/advanced_walker_controller.h"
#include "contest/contest_access.h"
#include "contest/player_colidcheck.h"
#include "platform/field.h"
#include "results/result_page_script.h"

namespace ju::contest {

playerColidcheck::playerColidcheck()
    : names{"Peter",
            "Ron",
            "Sierra",
            "Louis",
            "Emmett",
            "Scarlet",
            "Paula",
            "Lia",
            "Louise",
            "Robin",
            "Enzo",
            "Arianna",
            "Marcelo",
            "Dani",
            "Connor",
            "Kayson",
            "Aleena",
            "Jamal",
            "Clark",
            "Aaliyah",
            "Ian",
            "Nalani",
            "Titan",
            "Jo",
            "Melina",
            "Arjun",
            "Brody",
            "Veda",
            "Kimber",
            "Andrea",
            "Van",
            "Rey",
            "Hank",
            "Marina",
            "Cecelia",
            "Kimber",
            "Alora",
            "Kohen",
            "Tavo",
            "Moshe",
            "Kora",
            "Gael",
            "Kylen",
            "Liam",
            "Colin",
            "Melvin",
            "Orion",
            "Justin",
            "Joel",
            "Forest",
            "Jeffery",
            "Calvin",
            "Jaxen",
            "Miles",
            "Kian",
            "Raul",
            "Lola",
            "Shepard",
            "Case",
            "Norris",
            "O\u2019Connell",
            "Kairo",
            "Gracie",
            "Stone",
            "Mack",
            "Dayton",
            "Cortez",
            "Amira",
            "Bauer",
            "Aldo",
            "Hudson",
            "Larry",
            "Travis",
            "Evans",
            "Chan",
            "Luna",
            "Cox",
            "Jesse",
            "Hinton",
            "Gould",
            "Noble",
            "Kemp",
            "Odin",
            "Avila",
            "Lee",
            "Roy",
            "Keaton",
            "Irene",
            "Brooke",
            "Stanley",
            "Denver",
            "Sam",
            "Mira",
            "Dorian",
            "Skylar",
            "Cox",
            "Kai",
            "Ford",
            "Rylee",
            "Vance",
            "Hayes",
            "Duke",
            "Dalton",
            "Tapia",
            "Seth",
            "Rojas",
            "Massey",
            "Higgins",
            "Ross",
            "Boyle",
            "Walsh",
            "Morton",
            "Wells",
            "Knox",
            "Alondra",
            "Zek",
            "Jaziel",
            "Zaiden",
            "Madden",
            "Gibson",
            "McLean",
            "Phelps",
            "May",
            "Mark",
            "Rain"} {}

void playerColidcheck::visitFields(FieldVisitor& v) {
    visit(v, "PassingTestObj", PassingTestObj);
    visit(v, "PassingTestObjTwo", PassingTestObjTwo);
    visit(v, "mainCharacter", mainCharacter);
    visit(v, "DummyCharacter", DummyCharacter);
    visit(v, "Functiongate", Functiongate);
    visit(v, "HitButWinGatePass", HitButWinGatePass);
    visit(v, "HitDead", HitDead);
    visit(v, "OriginalCharacter", OriginalCharacter);
    visit(v, "PosLockGate", PosLockGate);
    visit(v, "WinPoseLockGate", WinPoseLockGate);
    visit(v, "FrontBackGate", FrontBackGate);
    visit(v, "DummyAnimCharacter", DummyAnimCharacter);
    visit(v, "WinCameraPass", WinCameraPass);
    visit(v, "WindetectorPAss", WindetectorPAss);
    visit(v, "OriginalCharPos", OriginalCharPos);
    visit(v, "DummyCharPose", DummyCharPose);
    visit(v, "AICharWrapPose", AICharWrapPose);
    visit(v, "CammeraPass", CammeraPass);
    visit(v, "AIWrapPass", AIWrapPass);
    visit(v, "AICharacterPass", AICharacterPass);
    visit(v, "AIFInalWinChar", AIFInalWinChar);
    visit(v, "BackDeathGateAI", BackDeathGateAI);
    visit(v, "FrontDeathGateAI", FrontDeathGateAI);
    visit(v, "PassingGameOverGate", PassingGameOverGate);
    visit(v, "AIRandomID", AIRandomID);
    visit(v, "AIRandomPlayerRank", AIRandomPlayerRank);
    visit(v, "AIWinorFailGate", AIWinorFailGate);
    visit(v, "userTryBulbsSet", userTryBulbsSet);
    visit(v, "AITryBulbsSet", AITryBulbsSet);
    visit(v, "UserTryCount", UserTryCount);
    visit(v, "UserFailedGate", UserFailedGate);
    visit(v, "AITryCount", AITryCount);
    visit(v, "AIFailedGate", AIFailedGate);
    visit(v, "Timertextpass", Timertextpass);
    visit(v, "AITimertextpass", AITimertextpass);
    visit(v, "TimerCount", TimerCount);
    visit(v, "AiNameRollertextPass", AiNameRollertextPass);
    visit(v, "AINameTextUpperPass", AINameTextUpperPass);
    visit(v, "GamehasStartedGate", GamehasStartedGate);
    visit(v, "StartingButtonPass", StartingButtonPass);
    visit(v, "TimesUpPanelPass", TimesUpPanelPass);
    visit(v, "TimerFuncGate", TimerFuncGate);
    visit(v, "randompickAistart", randompickAistart);
    visit(v, "AiRealseGate", AiRealseGate);
    visit(v, "TimerCountTwo", TimerCountTwo);
    visit(v, "UserMissionScoreTotal", UserMissionScoreTotal);
    visit(v, "AIMissionScoreTotal", AIMissionScoreTotal);
    visit(v, "SuperHeroBonusTotal", SuperHeroBonusTotal);
    visit(v, "AllGreenBonusTotal", AllGreenBonusTotal);
    visit(v, "SuperHeroCountNumber", SuperHeroCountNumber);
    visit(v, "AllGreenCountNumber", AllGreenCountNumber);
    visit(v, "UserWinCounterPass", UserWinCounterPass);
    visit(v, "AIWinCounterPass", AIWinCounterPass);
    visit(v, "CurrentLevelID", CurrentLevelID);
    visit(v, "ButtonCoverPass", ButtonCoverPass);
    visit(v, "PlayerStepSetPass", PlayerStepSetPass);
    visit(v, "GreenBulbsSetAI", GreenBulbsSetAI);
    visit(v, "GreenBulbsSetUser", GreenBulbsSetUser);
    visit(v, "RedBulbsSetAI", RedBulbsSetAI);
    visit(v, "RedBulbsSetUser", RedBulbsSetUser);
    visit(v, "PassingResultScript", PassingResultScript);
    visit(v, "sourceSlam", sourceSlam);
    visit(v, "sourceSlamYell", sourceSlamYell);
    visit(v, "sourceCHeeringshort", sourceCHeeringshort);
    visit(v, "sourceAwwSoundEffect", sourceAwwSoundEffect);
    visit(v, "JumpButtonPass", JumpButtonPass);
    visit(v, "PuchUpButtonPass", PuchUpButtonPass);
    visit(v, "JumpTextPass", JumpTextPass);
    visit(v, "MoveTextPass", MoveTextPass);
    visit(v, "PassingMyNameTxt", PassingMyNameTxt);
    visit(v, "HitSoundGatePass", HitSoundGatePass);
    visit(v, "SideBarPackPass", SideBarPackPass);
    visit(v, "GreenPerfectBarPass", GreenPerfectBarPass);
    visit(v, "YellowGoodBarPass", YellowGoodBarPass);
    visit(v, "OrangeLowBarPass", OrangeLowBarPass);
    visit(v, "RedFailBarPass", RedFailBarPass);
    visit(v, "AiHeadtxtPass", AiHeadtxtPass);
    visit(v, "PlayerHeadtxtPass", PlayerHeadtxtPass);
    visit(v, "PassingSecondScript", PassingSecondScript);
    visit(v, "names", names);
    visit(v, "stageFloorMin", stageFloorMin);
    visit(v, "stageFloorMax", stageFloorMax);
    visit(v, "stageMargin", stageMargin);
}

void playerColidcheck::onCreate() {
    m_characterTriggers = engine().service<Physics>().listenToTriggers(*OriginalCharacter, *this);
    // The character controller calls for the rival's release 0.1 s after each release of the
    // jump key; the call is meant for whichever component its PassplayerColidcheck names.
    if (PassingSecondScript)
        m_releaseCallListener = PassingSecondScript->OnReleaseCall.addListener([this](ju::Component* const& receiver) {
            if (receiver == this) AiStartingOutsideFunc();
        });
}

void playerColidcheck::onDestroy() {
    if (PassingSecondScript && m_releaseCallListener != 0)
        PassingSecondScript->OnReleaseCall.removeListener(m_releaseCallListener);
    m_releaseCallListener = 0;
}

void playerColidcheck::onStart() {
    Prefs& store = engine().prefs();
    UserWinCounterPass = 0;
    AIWinCounterPass = 0;
    store.setInt("GameOverGate", 0);
    setText(PassingMyNameTxt, store.getString("PlayerNameUpdate"));
    JumpButtonPass->setActive(false);
    PuchUpButtonPass->setActive(true);
    store.setInt("GameFirstStartEvryTimeGate", 0);
    store.setInt("HitSoundGate", 0);
    store.setInt("FailedHittedForSoundsPass", 0);
    store.setInt("UserWinCountsPassFinal", 0);
    store.setInt("AIWinCountsPassFinal", 0);
    store.setFloat("UserMissionTotalScore", 0.0f);
    store.setFloat("AIMissionTotalScore", 0.0f);
    store.setFloat("SuperHeroTotalPass", 0.0f);
    store.setFloat("AllgreenBonusTotal", 0.0f);
    store.setInt("SuperHeroBonusGate", 0);
    store.setInt("StartedGameGateDone", 0);
    randompickAistart = engine().random().rangeInt(k_rivalReleaseFirst, k_rivalReleaseEnd);
    OriginalCharPos = OriginalCharacter->transform().position();
    DummyCharPose = DummyCharacter->transform().position();
    AICharWrapPose = AIWrapPass->transform().position();
    for (auto* set : {&GreenBulbsSetAI, &GreenBulbsSetUser, &RedBulbsSetAI, &RedBulbsSetUser})
        for (int i = 0; i < 4; ++i) (*set)[i]->setActive(false);
    setText(AiNameRollertextPass, GetRandomName());
    setText(AINameTextUpperPass, textOf(AiNameRollertextPass));
}

std::string playerColidcheck::GetRandomName() {
    const int index = engine().random().rangeInt(0, static_cast<int>(names.size()));
    return names.empty() ? std::string() : names[static_cast<size_t>(index)];
}

void playerColidcheck::passingScoreMain() {
    // The contest's UI takes its pointer events from the engine's UI event system, which
    // every scene already has; there is no separate 2D-collider raycaster to add.
}

void playerColidcheck::missionRestartingFunc() {}

}  // namespace ju::contest
