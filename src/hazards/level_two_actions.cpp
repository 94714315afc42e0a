/*
 * Turns the stored level number into animator bools once, when the scene starts. onStart picks at
 * most one hazard: the hole levels switch the user's object at once and leave the rival's to a
 * waiting sequence, while the floor levels set a single bool. Each hazard goes through switchOn,
 * and nothing here sets a bool back to false.
 */
#include "hazards/level_two_actions.h"

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"

namespace ju::hazards {

namespace {
// Hazard parameters are switched on once and stay on until the scene goes.
void switchOn(Object* hazard, std::string_view parameter) {
    // An object without an Animator is passed over silently, but the pointer itself must be
    // assigned because it is dereferenced first.
    if (auto* animator = hazard->getComponent<Animator>()) animator->setBool(parameter, true);
}
}  // namespace

void LevelTwoActions::visitFields(FieldVisitor& v) {
    JU_FIELD(v, UserHolePass);
    JU_FIELD(v, AIHolePass);
    JU_FIELD(v, FloorPass);
    JU_FIELD(v, CurrentLevelID);
}

void LevelTwoActions::onStart() {
    CurrentLevelID = engine().prefs().getInt("CurrentLevelSave");
    switch (CurrentLevelID) {
        case 2: CallingLevelHolesUPandDownSLowFunc(); break;
        case 3: CallingLevelHolesUPandDownFastFunc(); break;
        case 4: CallingLevelFloorMoveLeftRightFunc(); break;
        case 5: CallingLevelFloorMoveFrontBackFunc(); break;
        case 6: CallingLevelFloorShakingFrontBackFunc(); break;
        default: break;  // level 1, the levels past 6 and a level never stored play plain
    }
}

void LevelTwoActions::CallingLevelHolesUPandDownSLowFunc() {
    // The slow or fast motion is chosen by parameter name, so the sequence started next has to
    // switch on the matching rival parameter.
    switchOn(UserHolePass, "HoleUpandDownGateUser");
    startSequence("CallingLevelHolesUPandDownPartTwo", CallingLevelHolesUPandDownPartTwo());
}

void LevelTwoActions::CallingLevelHolesUPandDownFastFunc() {
    switchOn(UserHolePass, "HoleUpandDownGateUserFast");
    startSequence("CallingLevelHolesUPandDownPartTwoFast", CallingLevelHolesUPandDownPartTwoFast());
}

void LevelTwoActions::CallingLevelFloorMoveLeftRightFunc() { switchOn(FloorPass, "FloorMovingGate"); }
void LevelTwoActions::CallingLevelFloorMoveFrontBackFunc() { switchOn(FloorPass, "FloorMovingFrontBack"); }
void LevelTwoActions::CallingLevelFloorShakingFrontBackFunc() { switchOn(FloorPass, "FloorShakingANimGate"); }

// The rival's holes run two seconds behind the user's for the whole match.
Sequence LevelTwoActions::CallingLevelHolesUPandDownPartTwo() {
    co_await wait(2.0);
    switchOn(AIHolePass, "HoleUpandDownGateAI");
}

Sequence LevelTwoActions::CallingLevelHolesUPandDownPartTwoFast() {
    // The delay equals the slow variant's, so the rival's lag is the same number of seconds on
    // both hole levels.
    co_await wait(2.0);
    switchOn(AIHolePass, "HoleUpandDownGateAIFast");
}

}  // namespace ju::hazards
