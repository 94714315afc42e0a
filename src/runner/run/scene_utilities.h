#pragma once
// Small components of the runner's scenes: routing a sound into a mixer group, the start
// countdown's sound, the world curve written for the shaders, and the two behaviours on the
// character's animation states.

#include <cstdint>
#include <string>

#include "platform/animator.h"
#include "platform/component.h"

namespace ju {
class AudioSource;
}

namespace ju::runner {

/// Routes the object's audio source into the music player's mixer group named mixerGroup.
class AssignOutputChannel : public ComponentOf<AssignOutputChannel> {
public:
    static constexpr const char* k_className = "AssignOutputChannel";
    std::string mixerGroup;
    void visitFields(FieldVisitor& v) override;
    /// called by the engine when the object is first active
    void onCreate() override;
};

/// Plays the countdown's clip half a second after the object is enabled and switches the object
/// off half a second before that clip would end.
class CountdownSound : public ComponentOf<CountdownSound> {
public:
    static constexpr const char* k_className = "CountdownSound";
    static constexpr float k_StartDelay = 0.5f;  ///< (s)
    /// called by the engine each time the component becomes active
    void onActivate() override;
    /// called by the loop every frame
    void onFrame() override;
    float timeToDisable() const { return m_TimeToDisable; }

private:
    AudioSource* m_Source = nullptr;
    float m_TimeToDisable = 0.0f;
};

/// Writes the world's curve strength to the global shader value "_CurveStrength" every frame.
class WorldCurver : public ComponentOf<WorldCurver> {
public:
    static constexpr const char* k_className = "WorldCurver";
    float curveStrength = 0.01f;
    void visitFields(FieldVisitor& v) override;
    void onActivate() override;
    void onFrame() override;

private:
    int32_t m_CurveStrengthID = 0;
};

/// On entering its state, sets the integer parameter to a random value in [0, count).
class RandomAnimation : public StateMachineBehaviour {
public:
    static constexpr const char* k_className = "RandomAnimation";
    std::string parameter;
    int32_t count = 1;
    std::string_view className() const override { return k_className; }
    void visitFields(FieldVisitor& v) override;
    void OnStateEnter(Animator& animator) override;
    std::string_view parameterItSets() const override { return parameter; }
};

/// On leaving its state (the character's "Hit"), restarts the track at its minimum speed unless
/// the runner is dead.
class RestartRunning : public StateMachineBehaviour {
public:
    static constexpr const char* k_className = "RestartRunning";
    std::string_view className() const override { return k_className; }
    void OnStateExit(Animator& animator) override;
};

}  // namespace ju::runner
