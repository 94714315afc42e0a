#pragma once
// The track manager: builds and moves the endless track during a run. It chains segments from
// the theme's zones, keeps ten of them ahead of the runner, places coins, premium pickups and
// power-ups along them, moves the runner at a speed rising to a maximum, turns distance into
// score through a speed-based multiplier, shifts everything back to the origin before world
// coordinates grow large, scrolls a field of clouds and advances the player's rank.
//
// Every frame, in this order: place segments until ten are ahead; add clouds; then, while
// moving: score, passing into the next segment, the runner's pose, clouds following, floating
// origin, removal of clouds and segments left behind, pickup timers, speed, multiplier, rank,
// missions and music.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/saturate.h"

namespace ju {
class MeshFilter;
class Transform;
}  // namespace ju

namespace ju::runner {

class CharacterInputController;
class ConsumableDatabase;
class TrackSegment;
class ThemeData;
class PlayerData;

class TrackManager : public ComponentOf<TrackManager> {
public:
    static constexpr const char* k_className = "TrackManager";

    static constexpr float k_FloatingOriginThreshold = 10000.0f;  ///< squared distance (units²)
    static constexpr float k_CountdownToStartLength = 5.0f;
    static constexpr float k_CountdownSpeed = 1.5f;  ///< countdown units per second
    static constexpr float k_StartingSegmentDistance = 2.0f;
    static constexpr int k_StartingSafeSegments = 2;
    static constexpr int k_StartingCoinPoolSize = 256;
    static constexpr int k_DesiredSegmentCount = 10;
    static constexpr float k_SegmentRemovalDistance = -30.0f;
    static constexpr float k_Acceleration = 0.2f;    ///< (units/s²)
    static constexpr float k_RankDistance = 300.0f;  ///< distance run for each rank (units)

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
    /// power-ups that can appear on the track
    ConsumableDatabase* consumableDatabase = nullptr;
    /// receives the theme's sky mesh
    MeshFilter* skyMeshFilter = nullptr;
    /// parent of the background clouds; optional
    Transform* parallaxRoot = nullptr;
    /// share of the runner's movement that the clouds follow
    float parallaxRatio = 0.5f;
    /// applied in order to the multiplier every frame (the x2 power-up adds a doubling to it);
    /// each function is kept with its owner, which takes it out again
    std::vector<std::pair<const void*, std::function<int(int)>>> modifyMultiply;

    void visitFields(FieldVisitor& v) override;

    /// the engine's manager of the run (the last one created), or nullptr
    static TrackManager* instance(const Engine& engine);

    // ---- run values ----
    /// start countdown; -1 when none runs
    float timeToStart() const { return m_TimeToStart; }
    /// seed of the track's draws; -1 draws one from the engine's generator
    int32_t trackSeed() const { return m_TrackSeed; }
    void setTrackSeed(int32_t seed) { m_TrackSeed = seed; }
    /// distance run this run (units)
    float worldDistance() const { return m_TotalWorldDistance; }
    /// runner's distance into the first segment (units)
    float currentSegmentDistance() const { return m_CurrentSegmentDistance; }
    /// current speed (units/s)
    float speed() const { return m_Speed; }
    /// 0 at minSpeed, 1 at maxSpeed (0 when the range is empty)
    float speedRatio() const;
    int multiplier() const { return m_Multiplier; }
    bool isMoving() const { return m_IsMoving; }
    int32_t score() const { return m_Score; }
    /// a second chance: Begin keeps the track, the score and the distance
    bool isRerun() const { return m_Rerun; }
    void setRerun(bool rerun) { m_Rerun = rerun; }
    ThemeData* currentTheme() const { return m_CurrentThemeData; }
    /// segments ahead; the first is the runner's
    const std::vector<TrackSegment*>& segments() const { return m_Segments; }
    TrackSegment* currentSegment() const { return m_Segments.empty() ? nullptr : m_Segments.front(); }
    const std::vector<TrackSegment*>& pastSegments() const { return m_PastSegments; }
    int currentZone() const { return m_CurrentZone; }
    float timeSincePowerup() const { return m_TimeSincePowerup; }
    float timeSinceLastPremium() const { return m_TimeSinceLastPremium; }

    /// Set by the track's movement each frame; the run state and tests set them directly.
    void setWorldDistance(float distance) { m_TotalWorldDistance = distance; }
    void setSpeed(float speed) { m_Speed = speed; }
    void setTimeSincePowerup(float seconds) { m_TimeSincePowerup = seconds; }
    void setTimeSinceLastPremium(float seconds) { m_TimeSinceLastPremium = seconds; }

    // ---- operations ----
    /// Starts a run, or a second chance when isRerun: every fresh run seeds the track, places the
    /// runner and its character, takes the theme and a new coin pool and starts the missions;
    /// both then begin the runner's run and the start countdown. False (with an error logged)
    /// when the player's character or theme cannot be found: nothing starts.
    bool Begin();
    /// tears the run down: segments, the runner's power-ups, the character, clouds; the held
    /// power-up goes back to the player
    void End();
    void StartMove(bool isRestart = true);
    void StopMove() { m_IsMoving = false; }
    /// adds amount × multiplier to the score
    void AddScore(int amount) { m_Score = addSaturated(m_Score, int64_t{amount} * m_Multiplier); }
    /// adds the frame time to both pickup timers
    void PowerupSpawnUpdate();
    /// places a new segment after the last one
    void SpawnNewSegment();
    /// places the segment's obstacles, then its coins and pickups
    void SpawnObstacle(TrackSegment& segment);
    /// places coins, premium pickups and power-ups along the segment
    void SpawnCoinAndPowerup(TrackSegment& segment);
    /// appends a function to modifyMultiply under an owner
    void addMultiplyModifier(const void* owner, std::function<int(int)> modify);
    /// removes the owner's functions from modifyMultiply
    void removeMultiplyModifier(const void* owner);
    /// m_Multiplier = 1 + floor(speedRatio × speedStep), then every modifyMultiply function in order
    void UpdateMultiplier();

    /// called by the engine when the object is first active: becomes the instance
    void onCreate() override;
    /// called by the loop every frame: the steps written at the top of this header
    void onFrame() override;
    /// called when the object is destroyed: the coin pool's copies go with the scene
    void onDestroy() override;

private:
    Sequence WaitToStart();
    void spawnClouds();
    void removeClouds(const Vec3& runnerPosition);
    /// the player data of the run (the one record of the process)
    PlayerData& playerData() const;

    float m_TimeToStart = -1.0f;
    int32_t m_TrackSeed = -1;
    float m_CurrentSegmentDistance = 0.0f;
    float m_TotalWorldDistance = 0.0f;
    bool m_IsMoving = false;
    float m_Speed = 0.0f;
    float m_TimeSincePowerup = 0.0f;
    float m_TimeSinceLastPremium = 0.0f;
    int m_Multiplier = 1;
    std::vector<TrackSegment*> m_Segments;
    std::vector<TrackSegment*> m_PastSegments;
    int m_SafeSegementLeft = 0;
    ThemeData* m_CurrentThemeData = nullptr;
    int m_CurrentZone = 0;
    float m_CurrentZoneDistance = 0.0f;
    int m_PreviousSegment = -1;
    int32_t m_Score = 0;
    float m_ScoreAccum = 0.0f;
    bool m_Rerun = false;
    /// the runner's world position at the end of the last moving frame
    Vec3 m_LastRunnerPosition{0.0f};
    /// Where the main camera and the runner stood when the run took the camera (world units):
    /// both go back there when the run ends, so the menus, which that camera draws too, are in
    /// view again and the next run takes the camera at the same distance behind the runner.
    bool m_CameraTaken = false;
    Vec3 m_CameraPosition{0.0f};
    Quat m_CameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_RunnerPosition{0.0f};
    Quat m_RunnerRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ju::runner
