#pragma once
// Game time. Time is counted in whole ticks that divide both the frame time and the physics
// step (1/300 s at 60 frames per second), so waits, physics steps and elapsed times are exact
// at any length of play: a jump held at 1,000 s behaves as one held at 1 s.

#include <cstdint>

namespace ju {

class GameTime {
public:
    /// fixed physics step (s)
    static constexpr double k_physicsStep = 0.02;
    /// the frame rate the game is made for: the window's, and headless play's unless told otherwise
    static constexpr int k_framesPerSecond = 60;
    /// the highest frame rate the loop is run at
    static constexpr int k_maxFramesPerSecond = 1000;
    /// The latest game time the loop can count to at every frame rate up to the highest: ticks
    /// are 64-bit and a second has at most 50,000 of them (1,000 frames and 50 physics steps a
    /// second), so the count would end at about 1.8e14 s.
    static constexpr double k_latestTime = 1e14;
    static_assert(k_latestTime * 50000.0 < 9.2e18, "the latest time must fit in 64-bit ticks");

    /// Sets the frame rate of the loop; resets all clocks to zero. Called before the first frame.
    void configure(int framesPerSecond);

    /// game time (s) since the app started; inside a physics step it is that step's time
    double time() const { return ticksToSeconds(m_currentTicks); }
    /// duration of the current frame in game time (s); the physics step inside a physics step
    float deltaTime() const;
    /// time (s) since the app started that a pause does not stop
    double unscaledTime() const { return ticksToSeconds(m_unscaledTicks); }
    float unscaledDeltaTime() const { return static_cast<float>(ticksToSeconds(m_frameTicks)); }
    float fixedDeltaTime() const { return static_cast<float>(k_physicsStep); }
    /// frames run before this one (0 on the first frame)
    int64_t frameCount() const { return m_frame; }

    /// 1 runs normally, 0 pauses game time and physics
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }

    /// the current game time in ticks (the physics step's own inside a physics step)
    int64_t ticks() const { return m_currentTicks; }
    int64_t ticksPerSecond() const { return m_ticksPerSecond; }
    int64_t frameTicks() const { return m_frameTicks; }
    int64_t physicsStepTicks() const { return m_stepTicks; }
    /// exact seconds between a tick count taken earlier and now
    double secondsSince(int64_t earlierTicks) const { return ticksToSeconds(m_currentTicks - earlierTicks); }
    double ticksToSeconds(int64_t ticks) const {
        return static_cast<double>(ticks) / static_cast<double>(m_ticksPerSecond);
    }
    /// Seconds to ticks, rounded up; a value within a thousandth of a tick of a whole tick is that
    /// tick, so a float such as 0.1f (a hair above 0.1) waits exactly 30 ticks, not 31.
    int64_t secondsToTicks(double seconds) const;

    // --- driven by the loop only ---
    /// starts a new frame: advances unscaled time by one frame and game time by the scaled frame
    void beginFrame();
    /// true while a physics step is due; each call to beginPhysicsStep moves to the next one
    bool physicsStepDue() const { return m_physicsTicks + m_stepTicks <= m_gameTicks; }
    void beginPhysicsStep();
    void endPhysicsStep() {
        m_currentTicks = m_gameTicks;
        m_inPhysicsStep = false;
    }
    bool inPhysicsStep() const { return m_inPhysicsStep; }

private:
    int64_t m_ticksPerSecond = 300;
    int64_t m_frameTicks = 5;
    int64_t m_stepTicks = 6;
    int64_t m_gameTicks = 0;
    int64_t m_unscaledTicks = 0;
    int64_t m_physicsTicks = 0;
    int64_t m_currentTicks = 0;
    int64_t m_lastFrameGameTicks = 0;
    double m_scaledRemainder = 0.0;
    int64_t m_frame = 0;
    float m_timeScale = 1.0f;
    bool m_inPhysicsStep = false;
    bool m_started = false;
};

}  // namespace ju
