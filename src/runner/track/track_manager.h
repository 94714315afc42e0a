#pragma once
// The track manager: builds and moves the endless track during a run. For now it holds the run
// values the missions read (distance, speed and multiplier) and the multiplier rule; segment
// chaining, pickups and movement join it with the runner gameplay.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ju::runner {

class CharacterInputController;

class TrackManager : public ComponentOf<TrackManager> {
public:
    static constexpr const char* k_className = "TrackManager";

    // ---- settings ----
    CharacterInputController* characterController = nullptr;
    /// speed range (units/s)
    float minSpeed = 5.0f;
    float maxSpeed = 10.0f;
    /// multiplier steps over the speed range
    int32_t speedStep = 4;
    /// distance between neighbouring lanes (units)
    float laneOffset = 1.0f;
    /// copied to the runner at the start of a fresh run
    bool invincible = false;
    /// share of the runner's movement that the clouds follow
    float parallaxRatio = 0.5f;
    /// applied in order to the multiplier every frame (the x2 power-up adds a doubling to it)
    std::vector<std::function<int(int)>> modifyMultiply;

    void visitFields(FieldVisitor& v) override;

    // ---- run values ----
    /// distance run this run (units)
    float worldDistance() const { return m_TotalWorldDistance; }
    /// current speed (units/s)
    float speed() const { return m_Speed; }
    /// 0 at minSpeed, 1 at maxSpeed
    float speedRatio() const { return (m_Speed - minSpeed) / (maxSpeed - minSpeed); }
    int multiplier() const { return m_Multiplier; }
    bool isMoving() const { return m_IsMoving; }

    /// Set by the track's movement each frame; the run state and tests set them directly.
    void setWorldDistance(float distance) { m_TotalWorldDistance = distance; }
    void setSpeed(float speed) { m_Speed = speed; }

    /// m_Multiplier = 1 + floor(speedRatio × speedStep), then every modifyMultiply function in
    /// the order added; called every moving frame before the missions update
    void UpdateMultiplier();
    void StartMove(bool isRestart = true);
    void StopMove() { m_IsMoving = false; }

private:
    float m_TotalWorldDistance = 0.0f;
    float m_Speed = 0.0f;
    int m_Multiplier = 1;
    bool m_IsMoving = false;
};

}  // namespace ju::runner
