#pragma once
// The contest screen's upkeep around the match: the level written at the top, the score board
// shown with the result page only, countdowns that never show a time below zero, and a fallen
// character held where it went down.

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ju {
class Label;
class Object;
}  // namespace ju
namespace ju {
class CharacterInput;
}
namespace ju::contest {
class playerColidcheck;
}

namespace ju::scenes {

class ContestScreen : public ju::ComponentOf<ContestScreen> {
public:
    static constexpr const char* k_className = "ContestScreen";

    ju::Label* levelLabel = nullptr;            ///< gets "Level N" at the start
    ju::Object* scoreBoard = nullptr;           ///< shown while one of the result views is
    std::vector<ju::Object*> resultViews;       ///< the win and loss button sets
    std::vector<ju::Label*> countdowns;         ///< both countdown labels
    ju::Object* steeringHint = nullptr;         ///< "Steer with the pad!"
    ju::CharacterInput* walkerInput = nullptr;  ///< the character's pad and jump key, cut off after a fall
    ju::Object* jumpButton = nullptr;           ///< the boost button, gone after a fall
    ju::contest::playerColidcheck* contest = nullptr;

    bool isGameComponent() const override { return false; }
    void visitFields(ju::FieldVisitor& v) override;
    /// called once before the first frame: writes the level
    void onStart() override;
    /// called every frame, after the game's own frame work
    void onLateFrame() override;

private:
    std::vector<ju::Vec4> m_countdownColours;
    bool m_fallen = false;  ///< the fallen figure is shown and the character held
};

}  // namespace ju::scenes
