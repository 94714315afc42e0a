/*
 * Turns changes in the contest's state into short effects. Each frame it compares the win count,
 * the fallen figure, the countdown text and the bulbs with what it kept from the frame before; a
 * change plays the sparks or loads a timer. shake, pulse and flash then run their timers down to
 * zero and work out offset, scale or opacity from the share left. An effect whose objects are not
 * linked is skipped.
 */
#include "scenes/contest_juice.h"

#include <algorithm>
#include <cmath>

#include "contest/player_colidcheck.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/transform.h"
#include "platform/ui.h"

using namespace ju::contest;

namespace ju::scenes {

void ContestJuice::visitFields(FieldVisitor& v) {
    JU_FIELD(v, shakeTime);
    JU_FIELD(v, shakeAmplitude);
    JU_FIELD(v, pulseTime);
    JU_FIELD(v, pulseScale);
    JU_FIELD(v, flashTime);
}

// Without this first snapshot, bulbs already lit and a count already shown would set off their
// effects on the first frame.
void ContestJuice::onStart() {
    m_wins = contest ? contest->UserWinCounterPass : 0;
    m_lastCount = countdown ? countdown->text() : std::string();
    m_lit.assign(bulbs.size(), false);
    for (size_t i = 0; i < bulbs.size(); ++i) m_lit[i] = bulbs[i] && bulbs[i]->activeInHierarchy();
    m_flashLeft.assign(bulbs.size(), 0.0f);
}

void ContestJuice::onLateFrame() {
    const float dt = engine().time().deltaTime();
    if (contest) {
        // A clean try is scored as the character lands past the stair: sparks at its feet.
        if (contest->UserWinCounterPass != m_wins) {
            m_wins = contest->UserWinCounterPass;
            if (landingBurst && character) {
                landingBurst->object().transform().setPosition(character->transform().position() +
                                                               Vec3(0.0f, 0.2f, 0.0f));
                landingBurst->play();
            }
        }
        const bool fallen = contest->DummyCharacter && contest->DummyCharacter->activeSelf();
        // Only the frame on which the figure appears loads the timer; while it stays up the shake
        // dies away and is not restarted.
        if (fallen && !m_fallen) m_shakeLeft = shakeTime;
        m_fallen = fallen;
    }
    shake(dt);
    pulse(dt);
    flash(dt);
}

void ContestJuice::shake(float dt) {
    if (!shakenCamera) return;
    Transform& t = shakenCamera->transform();
    // Rest is local zero, so the camera must hang under a rig that carries its real position.
    if (m_shakeLeft <= 0.0f) {
        if (t.localPosition() != Vec3(0.0f)) t.setLocalPosition(Vec3(0.0f));
        return;
    }
    m_shakeLeft = std::max(m_shakeLeft - dt, 0.0f);
    // a fast wobble on two axes, dying away
    const float age = shakeTime - m_shakeLeft;
    // Halfway, with 0.225 of 0.45 s left, k is 0.35 * 0.5 = 0.175: x stays within 0.175 and y
    // within 0.1225.
    const float k = shakeAmplitude * (m_shakeLeft / shakeTime);
    t.setLocalPosition(Vec3(std::sin(age * 71.0f) * k, std::sin(age * 53.0f + 1.3f) * k * 0.7f, 0.0f));
}

void ContestJuice::pulse(float dt) {
    if (!countdown) return;
    const std::string& now = countdown->text();
    if (now != m_lastCount) {
        m_lastCount = now;
        // the last three seconds of a running countdown: "3", "2", "1"
        if (now == "3" || now == "2" || now == "1") {
            m_pulseLeft = pulseTime;
            if (countdownTick) countdownTick->play();
        }
    }
    Transform& t = countdown->object().transform();
    m_pulseLeft = std::max(m_pulseLeft - dt, 0.0f);
    // Squaring f makes the swelling drop quickly at first: 1.45 at f = 1, but 1 + 0.45 * 0.25 =
    // 1.1125 at f = 0.5.
    const float f = pulseTime > 0.0f ? m_pulseLeft / pulseTime : 0.0f;
    const Vec3 scale(1.0f + (pulseScale - 1.0f) * f * f, 1.0f + (pulseScale - 1.0f) * f * f, 1.0f);
    if (t.localScale() != scale) t.setLocalScale(scale);
}

void ContestJuice::flash(float dt) {
    for (size_t i = 0; i < bulbs.size() && i < m_lit.size(); ++i) {
        const bool lit = bulbs[i] && bulbs[i]->activeInHierarchy();
        if (lit && !m_lit[i]) m_flashLeft[i] = flashTime;
        m_lit[i] = lit;
        m_flashLeft[i] = std::max(m_flashLeft[i] - dt, 0.0f);
        Image* glow = i < bulbFlashes.size() ? bulbFlashes[i] : nullptr;
        if (!glow) continue;
        // With 0.2 of 0.4 s left f is 0.5, giving opacity 0.45 and scale 1.3; a flashTime of 0
        // keeps the glow clear.
        const float f = flashTime > 0.0f ? m_flashLeft[i] / flashTime : 0.0f;
        const Vec4 c(Vec3(glow->color()), 0.9f * f);
        if (glow->color() != c) glow->setColor(c);
        // the flash swells out of the bulb as it fades
        const float s = 1.0f + 0.6f * (1.0f - f);
        Transform& t = glow->object().transform();
        if (f > 0.0f && t.localScale() != Vec3(s, s, 1.0f)) t.setLocalScale(Vec3(s, s, 1.0f));
    }
}

}  // namespace ju::scenes
