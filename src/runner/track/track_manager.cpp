/*
 * Keeps the multiplier in step with the speed and starts the track's movement.
 */
#include "runner/track/track_manager.h"

#include <cmath>

#include "platform/field.h"
#include "runner/character/character_input_controller.h"

namespace ju::runner {

void TrackManager::visitFields(FieldVisitor& v) {
    visit(v, "characterController", characterController);
    visit(v, "minSpeed", minSpeed);
    visit(v, "maxSpeed", maxSpeed);
    visit(v, "speedStep", speedStep);
    visit(v, "laneOffset", laneOffset);
    visit(v, "invincible", invincible);
    visit(v, "parallaxRatio", parallaxRatio);
}

void TrackManager::UpdateMultiplier() {
    // Starts afresh from the speed, so modifiers do not pile up over calls. With the default
    // settings, speed 7.5 gives ratio 0.5, then 1 + floor(2.0) = 3.
    m_Multiplier = 1 + static_cast<int>(std::floor(speedRatio() * static_cast<float>(speedStep)));
    for (const auto& modify : modifyMultiply) m_Multiplier = modify(m_Multiplier);
}

void TrackManager::StartMove(bool isRestart) {
    m_IsMoving = true;
    // Otherwise the track resumes at its present speed.
    if (isRestart) m_Speed = minSpeed;
}

}  // namespace ju::runner
