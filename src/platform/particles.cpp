/*
 * Runs an emitter as a clock: play() restarts the time, onFrame advances it and ends a one-shot
 * play after duration plus lifetime, and the particle count is worked out from the time alone,
 * with no particle stored.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"

namespace ju {

void ParticleEmitter::visitFields(FieldVisitor& v) {
    JU_FIELD(v, duration);
    JU_FIELD(v, loop);
    JU_FIELD(v, playOnAwake);
    JU_FIELD(v, emissionRate);
    JU_FIELD(v, startLifetime);
    JU_FIELD(v, startSpeed);
    JU_FIELD(v, startSize);
    JU_FIELD(v, startColor);
    JU_FIELD(v, destroyWhenDone);
}

void ParticleEmitter::play() {
    m_playing = true;
    m_time = 0.0f;
}

void ParticleEmitter::stop() { m_playing = false; }

int ParticleEmitter::aliveCount() const {
    if (!m_playing || emissionRate <= 0.0f) return 0;
    // particles born in the last startLifetime seconds of emission
    const float emitEnd = loop ? m_time : std::min(m_time, duration);
    // A one-shot play with duration 1, lifetime 1 and rate 10 counts births from 0.5 to 1 at time
    // 1.5, so 5 are alive.
    const float emitStart = std::max(0.0f, m_time - startLifetime);
    return emitEnd > emitStart ? static_cast<int>(std::floor((emitEnd - emitStart) * emissionRate)) : 0;
}

void ParticleEmitter::onActivate() {
    if (playOnAwake) play();
}

void ParticleEmitter::onFrame() {
    if (!m_playing) return;
    m_time += engine().time().deltaTime();
    if (loop || m_time < totalLifetime()) return;
    m_playing = false;
    if (destroyWhenDone)
        object().destroy();
    else if (deactivateWhenDone)
        object().setActive(false);
}

}  // namespace ju
