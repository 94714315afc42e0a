#pragma once
// The runner's collision box: what the runner touches (coins, pickups, obstacles). For now it
// holds the box the barrier mission measures; pickups, hits and invincibility join it with the
// runner gameplay.

#include "platform/component.h"

namespace ju {
class BoxCollider;
}

namespace ju::runner {

class CharacterInputController;

class CharacterCollider : public ComponentOf<CharacterCollider> {
public:
    static constexpr const char* k_className = "CharacterCollider";

    CharacterInputController* controller = nullptr;

    void visitFields(FieldVisitor& v) override;
    /// called by the engine once before the first frame: takes the object's box collider
    void onStart() override;

    /// the runner's box collider, or nullptr before start or when the object has none
    BoxCollider* collider() const { return m_Collider; }

private:
    BoxCollider* m_Collider = nullptr;
};

}  // namespace ju::runner
