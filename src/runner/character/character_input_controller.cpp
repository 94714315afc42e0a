/*
 * Marks a jump or a slide as running, never leaves both set when one starts, and stamps each start
 * with the track distance.
 */
#include "runner/character/character_input_controller.h"

#include "platform/field.h"
#include "runner/character/character_collider.h"
#include "runner/track/track_manager.h"

namespace ju::runner {

void CharacterInputController::visitFields(FieldVisitor& v) {
    visit(v, "trackManager", trackManager);
    visit(v, "characterCollider", characterCollider);
    visit(v, "laneChangeSpeed", laneChangeSpeed);
    visit(v, "maxLife", maxLife);
    visit(v, "jumpLength", jumpLength);
    visit(v, "jumpHeight", jumpHeight);
    visit(v, "slideLength", slideLength);
}

// Without a track manager the distance reads 0, so a move can still start.
float CharacterInputController::trackDistance() const { return trackManager ? trackManager->worldDistance() : 0.0f; }

void CharacterInputController::Jump() {
    if (m_Jumping) return;
    // The running slide ends before the jump flag is set; Slide mirrors this order.
    if (m_Sliding) StopSliding();
    m_JumpStart = trackDistance();
    m_Jumping = true;
}

void CharacterInputController::Slide() {
    if (m_Sliding) return;
    if (m_Jumping) StopJumping();
    m_SlideStart = trackDistance();
    m_Sliding = true;
}

}  // namespace ju::runner
