#pragma once
// The level's stage hazard. Once per load of the contest scene it reads the level and switches
// on one hazard by a bool of the hazard object's state machine: holes that rise and sink (slow
// on level 2, fast on level 3, the rival's lane two seconds behind the user's), or the floor
// sliding left and right (4), front and back (5) or shaking (6). Other levels play plain.
// The motion itself is the scene's animation; nothing here runs per frame.

#include <cstdint>

#include "platform/component.h"

namespace ju {
class Object;
}

namespace ju::hazards {

class LevelTwoActions : public ju::ComponentOf<LevelTwoActions> {
public:
    static constexpr const char* k_className = "LevelTwoActions";

    ju::Object* UserHolePass = nullptr;  ///< the user's lane's holes
    ju::Object* AIHolePass = nullptr;    ///< the rival's lane's holes
    ju::Object* FloorPass = nullptr;     ///< the floor of both lanes
    int32_t CurrentLevelID = 0;          ///< the level read at the start

    void visitFields(ju::FieldVisitor& v) override;
    /// called once when the contest scene starts: picks the level's hazard
    void onStart() override;

    void CallingLevelHolesUPandDownSLowFunc();
    void CallingLevelHolesUPandDownFastFunc();
    void CallingLevelFloorMoveLeftRightFunc();
    void CallingLevelFloorMoveFrontBackFunc();
    void CallingLevelFloorShakingFrontBackFunc();

private:
    ju::Sequence CallingLevelHolesUPandDownPartTwo();
    ju::Sequence CallingLevelHolesUPandDownPartTwoFast();
};

}  // namespace ju::hazards
