// The contest controller's fields, start-up and rival names.

#include "character/advanced_walker_controller.h"
#include "contest/contest_access.h"
#include "contest/player_colidcheck.h"
#include "platform/field.h"
#include "results/result_page_script.h"

namespace ju::contest {

// Fills the pool GetRandomName draws the rival's name from. "Kimber" and "Cox" each stand in it
// twice, so an even draw picks either of them twice as often as a name listed once. Names can be
// added or removed freely, because the draw goes by the size of the list and not by a fixed count.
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

// Hands the visitor the public fields in the order the header declares them; a new field needs its
// own line here to be visited. The private members, such as m_resting and m_triesBeforeThisTry,
// are not passed on and start from the defaults in the class.
void playerColidcheck::visitFields(FieldVisitor& v) {
    JU_FIELD(v, PassingTestObj);
    JU_FIELD(v, PassingTestObjTwo);
    JU_FIELD(v, mainCharacter);
    JU_FIELD(v, DummyCharacter);
    JU_FIELD(v, Functiongate);
    JU_FIELD(v, HitButWinGatePass);
    JU_FIELD(v, HitDead);
    JU_FIELD(v, OriginalCharacter);
    JU_FIELD(v, PosLockGate);
    JU_FIELD(v, WinPoseLockGate);
    JU_FIELD(v, FrontBackGate);
    JU_FIELD(v, DummyAnimCharacter);
    JU_FIELD(v, WinCameraPass);
    JU_FIELD(v, WindetectorPAss);
    JU_FIELD(v, OriginalCharPos);
    JU_FIELD(v, DummyCharPose);
    JU_FIELD(v, AICharWrapPose);
    JU_FIELD(v, CammeraPass);
    JU_FIELD(v, AIWrapPass);
    JU_FIELD(v, AICharacterPass);
    JU_FIELD(v, AIFInalWinChar);
    JU_FIELD(v, BackDeathGateAI);
    JU_FIELD(v, FrontDeathGateAI);
    JU_FIELD(v, PassingGameOverGate);
    JU_FIELD(v, AIRandomID);
    JU_FIELD(v, AIRandomPlayerRank);
    JU_FIELD(v, AIWinorFailGate);
    JU_FIELD(v, userTryBulbsSet);
    JU_FIELD(v, AITryBulbsSet);
    JU_FIELD(v, UserTryCount);
    JU_FIELD(v, UserFailedGate);
    JU_FIELD(v, AITryCount);
    JU_FIELD(v, AIFailedGate);
    JU_FIELD(v, Timertextpass);
    JU_FIELD(v, AITimertextpass);
    JU_FIELD(v, TimerCount);
    JU_FIELD(v, AiNameRollertextPass);
    JU_FIELD(v, AINameTextUpperPass);
    JU_FIELD(v, GamehasStartedGate);
    JU_FIELD(v, StartingButtonPass);
    JU_FIELD(v, TimesUpPanelPass);
    JU_FIELD(v, TimerFuncGate);
    JU_FIELD(v, randompickAistart);
    JU_FIELD(v, AiRealseGate);
    JU_FIELD(v, TimerCountTwo);
    JU_FIELD(v, UserMissionScoreTotal);
    JU_FIELD(v, AIMissionScoreTotal);
    JU_FIELD(v, SuperHeroBonusTotal);
    JU_FIELD(v, AllGreenBonusTotal);
    JU_FIELD(v, SuperHeroCountNumber);
    JU_FIELD(v, AllGreenCountNumber);
    JU_FIELD(v, UserWinCounterPass);
    JU_FIELD(v, AIWinCounterPass);
    JU_FIELD(v, CurrentLevelID);
    JU_FIELD(v, ButtonCoverPass);
    JU_FIELD(v, PlayerStepSetPass);
    JU_FIELD(v, GreenBulbsSetAI);
    JU_FIELD(v, GreenBulbsSetUser);
    JU_FIELD(v, RedBulbsSetAI);
    JU_FIELD(v, RedBulbsSetUser);
    JU_FIELD(v, PassingResultScript);
    JU_FIELD(v, sourceSlam);
    JU_FIELD(v, sourceSlamYell);
    JU_FIELD(v, sourceCHeeringshort);
    JU_FIELD(v, sourceAwwSoundEffect);
    JU_FIELD(v, JumpButtonPass);
    JU_FIELD(v, PuchUpButtonPass);
    JU_FIELD(v, JumpTextPass);
    JU_FIELD(v, MoveTextPass);
    JU_FIELD(v, PassingMyNameTxt);
    JU_FIELD(v, HitSoundGatePass);
    JU_FIELD(v, SideBarPackPass);
    JU_FIELD(v, GreenPerfectBarPass);
    JU_FIELD(v, YellowGoodBarPass);
    JU_FIELD(v, OrangeLowBarPass);
    JU_FIELD(v, RedFailBarPass);
    JU_FIELD(v, AiHeadtxtPass);
    JU_FIELD(v, PlayerHeadtxtPass);
    JU_FIELD(v, PassingSecondScript);
    JU_FIELD(v, names);
    JU_FIELD(v, stageFloorMin);
    JU_FIELD(v, stageFloorMax);
    JU_FIELD(v, stageMargin);
}

// Hooks the controller up to the two objects it reacts to. OriginalCharacter must be assigned by
// now, since it is dereferenced without a check, while PassingSecondScript may be null and then no
// release call is listened for.
void playerColidcheck::onCreate() {
    m_characterTriggers = engine().service<Physics>().listenToTriggers(*OriginalCharacter, *this);
    // The character controller calls for the rival's release 0.1 s after each release of the
    // jump key; the call is meant for whichever component its PassplayerColidcheck names.
    if (PassingSecondScript)
        m_releaseCallListener = PassingSecondScript->OnReleaseCall.addListener([this](ju::Component* const& receiver) {
            // The event carries its intended receiver, so a call meant for another component is
            // ignored here.
            if (receiver == this) AiStartingOutsideFunc();
        });
}

// The listener's lambda holds a bare this, so it has to be taken off before the component goes; a
// later release call would otherwise run on a destroyed controller.
void playerColidcheck::onDestroy() {
    if (PassingSecondScript && m_releaseCallListener != 0)
        PassingSecondScript->OnReleaseCall.removeListener(m_releaseCallListener);
    // With the id back at 0, a second call finds nothing to remove.
    m_releaseCallListener = 0;
}

// Puts the stage and the stored match keys into their opening state. The store outlives a stage,
// so values of the previous match would otherwise carry over: a "GameOverGate" left at 1 makes
// tryUndecided false for good, and a "StartedGameGateDone" left at 1 makes onPhysicsStep take the
// start button away before any jump.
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
    // These totals are what readMatchRecord returns as points, so a new match reads 0 until a try
    // is scored. "CurrentLevelSave", which it reads too, is left as it is.
    store.setFloat("UserMissionTotalScore", 0.0f);
    store.setFloat("AIMissionTotalScore", 0.0f);
    store.setFloat("SuperHeroTotalPass", 0.0f);
    store.setFloat("AllgreenBonusTotal", 0.0f);
    store.setInt("SuperHeroBonusGate", 0);
    store.setInt("StartedGameGateDone", 0);
    // The upper bound is exclusive, so this gives 3 or 4. The rival's countdown starts at 6 and
    // steps once a second: a draw of 4 is reached after two steps, a draw of 3 after three.
    randompickAistart = engine().random().rangeInt(k_rivalReleaseFirst, k_rivalReleaseEnd);
    // The three start marks are taken before any try moves the figures. strayFall, for one, puts
    // DummyCharacter where the user fell, after which its original place could no longer be read
    // from the object.
    OriginalCharPos = OriginalCharacter->transform().position();
    DummyCharPose = DummyCharacter->transform().position();
    AICharWrapPose = AIWrapPass->transform().position();
    // Each set needs at least four entries, one for each try of a match, as the index is not
    // checked. The list holds addresses, so the vectors themselves are not copied.
    for (auto* set : {&GreenBulbsSetAI, &GreenBulbsSetUser, &RedBulbsSetAI, &RedBulbsSetUser})
        for (int i = 0; i < 4; ++i) (*set)[i]->setActive(false);
    setText(AiNameRollertextPass, GetRandomName());
    // Copies the name already shown instead of drawing again; a second draw could give the rival
    // two different names.
    setText(AINameTextUpperPass, textOf(AiNameRollertextPass));
}

// Returns a copy of one name from the pool. Nothing remembers earlier draws, so a name can come up
// again in the next match.
std::string playerColidcheck::GetRandomName() {
    // The end is exclusive: with 10 names the index runs from 0 to 9.
    const int index = engine().random().rangeInt(0, static_cast<int>(names.size()));
    // An empty list gives an empty string; the index drawn above is then not used.
    return names.empty() ? std::string() : names[static_cast<size_t>(index)];
}

void playerColidcheck::passingScoreMain() {
    // The contest's UI takes its pointer events from the engine's UI event system, which
    // every scene already has; there is no separate 2D-collider raycaster to add.
}

void playerColidcheck::missionRestartingFunc() {}

}  // namespace ju::contest
