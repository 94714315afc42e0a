/*
 * Runs the part of a power-up that does not depend on its kind. Started begins the clock, sound
 * and particles; Tick only clears the active flag, and Ended must be called separately to undo
 * what Started set up. Power-ups share the controller's one powerupSource, so the last to start
 * takes it over and Ended passes it on.
 */
#include "runner/run/consumable.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "runner/run/character_input_controller.h"

namespace ju::runner {

void Consumable::visitFields(FieldVisitor& v) {
    JU_FIELD(v, duration);
    JU_FIELD(v, icon);
    JU_FIELD(v, activatedSound);
    JU_FIELD(v, activatedParticle);
    JU_FIELD(v, canBeSpawned);
}

void Consumable::Started(CharacterInputController& c) {
    m_SinceStart = 0.0f;
    m_Active = true;
    const AudioClip* clip = activatedSound.empty() ? nullptr : engine().service<AudioSystem>().findClip(activatedSound);
    if (clip && c.powerupSource) {
        c.powerupSource->clip = clip;
        c.powerupSource->play();
    }
    if (activatedParticle) {
        // a one-shot effect goes by itself once spent; a looping one is ours to end
        m_ParticleSpawned = c.powerUpEffect(*activatedParticle, GetConsumableType(), c.effectParent());
        if (m_ParticleSpawned && !m_ParticleSpawned->loop) m_ParticleSpawned = nullptr;
    }
}

void Consumable::Tick(CharacterInputController&) {
    m_SinceStart += engine().time().deltaTime();
    // With a duration of 5, the first frame that brings the total to 5 or more ends it.
    if (m_SinceStart >= duration) m_Active = false;
}

void Consumable::Ended(CharacterInputController& c) {
    if (m_ParticleSpawned) {
        m_ParticleSpawned->object().setActive(false);  // kept by the runner for the next pickup
        m_ParticleSpawned = nullptr;
    }
    AudioSource* source = c.powerupSource;
    if (!source) return;
    const AudioClip* mine = activatedSound.empty() ? nullptr : engine().service<AudioSystem>().findClip(activatedSound);
    // A power-up started later may have put its own clip on the source, and that sound must go on.
    if (mine && source->clip == mine && source->isPlaying()) source->stop();
    // The sound of the first power-up still running takes the source back.
    for (Consumable* other : c.consumables()) {
        // Spent power-ups still waiting to be ended are passed over too.
        if (other == this || !other->active() || other->activatedSound.empty()) continue;
        if (const AudioClip* clip = engine().service<AudioSystem>().findClip(other->activatedSound)) {
            source->clip = clip;
            source->play();
        }
        break;
    }
}

}  // namespace ju::runner
