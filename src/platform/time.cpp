/*
 * Advances three clocks counted in whole ticks: game, unscaled and physics time. configure picks
 * the tick so that a frame and a physics step are both whole numbers of it, beginFrame moves the
 * first two clocks, and beginPhysicsStep moves the third towards game time, pointing
 * m_currentTicks, which time() reads, at the step until endPhysicsStep.
 */
#include "platform/time.h"

#include <cmath>
#include <numeric>

namespace ju {

void GameTime::configure(int framesPerSecond) {
    if (framesPerSecond < 1) framesPerSecond = 1;
    constexpr int64_t stepsPerSecond = 50;  // 1 / k_physicsStep
    m_ticksPerSecond = std::lcm(static_cast<int64_t>(framesPerSecond), stepsPerSecond);
    m_frameTicks = m_ticksPerSecond / framesPerSecond;
    m_stepTicks = m_ticksPerSecond / stepsPerSecond;
    m_gameTicks = m_unscaledTicks = m_physicsTicks = m_currentTicks = m_lastFrameGameTicks = 0;
    m_scaledRemainder = 0.0;
    m_frame = 0;
    m_started = false;
}

float GameTime::deltaTime() const {
    if (m_inPhysicsStep) return fixedDeltaTime();
    return static_cast<float>(ticksToSeconds(m_gameTicks - m_lastFrameGameTicks));
}

int64_t GameTime::secondsToTicks(double seconds) const {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0.0)) return 0;
    return static_cast<int64_t>(std::ceil(seconds * static_cast<double>(m_ticksPerSecond) - 1e-3));
}

void GameTime::beginFrame() {
    m_lastFrameGameTicks = m_gameTicks;
    if (!m_started) {
        // The first frame runs at time zero.
        m_started = true;
        m_currentTicks = m_gameTicks;
        return;
    }
    ++m_frame;
    m_unscaledTicks += m_frameTicks;
    if (m_timeScale == 1.0f) {
        m_gameTicks += m_frameTicks;
    } else {
        // The fraction left over carries to later frames: at scale 0.5 with 5-tick frames, 2.5
        // gives 2 ticks, then 3.0 gives 3.
        m_scaledRemainder += static_cast<double>(m_frameTicks) * m_timeScale;
        const auto whole = static_cast<int64_t>(std::floor(m_scaledRemainder));
        m_scaledRemainder -= static_cast<double>(whole);
        m_gameTicks += whole;
    }
    m_currentTicks = m_gameTicks;
}

void GameTime::beginPhysicsStep() {
    m_physicsTicks += m_stepTicks;
    m_currentTicks = m_physicsTicks;
    m_inPhysicsStep = true;
}

}  // namespace ju
