#pragma once
// Track obstacles: copies of obstacle templates spawned along a segment, living under its
// "ObjectRoot" until the segment is cleaned up. Four kinds: one across every lane, a barricade
// on one or two lanes, one that patrols across the lanes and a missile flying down a lane.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ju {
class Animator;
class AudioSource;
}  // namespace ju

namespace ju::runner {

class TrackSegment;

/// Base of the obstacle kinds.
class Obstacle : public Component {
public:
    /// sound played when the runner hits the obstacle (clip name)
    std::string impactedSound;

    void visitFields(FieldVisitor& v) override;

    /// places copies of this template on the segment at fraction t of its path
    virtual void Spawn(TrackSegment& segment, float t) = 0;
    /// Called by the runner's collider when it runs into the obstacle: plays the legacy animation
    /// of the obstacle or a child, and the impact sound on the obstacle's audio source.
    virtual void Impacted();

protected:
    /// a copy of this template at a world pose, under the segment's "ObjectRoot" (keeping the
    /// pose), then activated
    Object& spawnCopy(TrackSegment& segment, const Vec3& position, const Quat& rotation);
};

/// An obstacle wide enough to block every lane from the path line: a barrier to jump over.
class AllLaneObstacle final : public Obstacle {
public:
    static constexpr const char* k_className = "AllLaneObstacle";
    std::string_view className() const override { return k_className; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<AllLaneObstacle>(*this); }
    void Spawn(TrackSegment& segment, float t) override;
};

/// One or two barricades on neighbouring lanes (wrapping from the right lane to the left).
class SimpleBarricade final : public Obstacle {
public:
    static constexpr const char* k_className = "SimpleBarricade";
    static constexpr int k_MinObstacleCount = 1;
    static constexpr int k_MaxObstacleCount = 2;
    static constexpr int k_LeftMostLaneIndex = -1;
    static constexpr int k_RightMostLaneIndex = 1;
    std::string_view className() const override { return k_className; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<SimpleBarricade>(*this); }
    void Spawn(TrackSegment& segment, float t) override;
};

/// Sweeps from the right lane to the left and back, once every cycle time, until hit.
class PatrollingObstacle final : public Obstacle {
public:
    static constexpr const char* k_className = "PatrollingObstacle";
    /// lane offsets per full width of the track (left lane to right lane)
    static constexpr float k_LaneOffsetToFullWidth = 2.0f;

    /// bounds of the time of one full patrol cycle (s)
    float minTime = 2.0f;
    float maxTime = 5.0f;
    /// has the float "SpeedRatio" and the trigger "Dead"; may be absent
    Animator* animator = nullptr;
    /// clip names; one is looped while the obstacle exists
    std::vector<std::string> patrollingSound;

    std::string_view className() const override { return k_className; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<PatrollingObstacle>(*this); }
    void visitFields(FieldVisitor& v) override;
    void Spawn(TrackSegment& segment, float t) override;
    void Impacted() override;
    /// called by the engine once before the copy's first frame: starts the patrol
    void onStart() override;
    /// called by the loop every frame: moves along the patrol
    void onFrame() override;

    TrackSegment* segment() const { return m_Segement; }
    /// patrol speed (units/s)
    float maxSpeed() const { return m_MaxSpeed; }
    bool moving() const { return m_Moving; }

private:
    float laneOffset() const;

    TrackSegment* m_Segement = nullptr;
    /// local position of the right-hand end of the patrol
    Vec3 m_OriginalPosition{0.0f};
    /// (units/s)
    float m_MaxSpeed = 0.0f;
    /// distance travelled along the patrol since it started (units)
    float m_CurrentPos = 0.0f;
    AudioSource* m_Audio = nullptr;
    bool m_Moving = true;
};

/// Waits until its segment is next in line, then flies down its lane toward the runner.
class Missile final : public Obstacle {
public:
    static constexpr const char* k_className = "Missile";
    static constexpr int k_LeftMostLaneIndex = -1;
    static constexpr int k_RightMostLaneIndex = 1;
    /// flight speed (units/s)
    static constexpr float k_Speed = 5.0f;

    /// triggers "Run" and "Death"; may be absent
    Animator* animator = nullptr;
    /// clip names; one is looped once the missile flies
    std::vector<std::string> movingSound;

    std::string_view className() const override { return k_className; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Missile>(*this); }
    void visitFields(FieldVisitor& v) override;
    void Spawn(TrackSegment& segment, float t) override;
    void Impacted() override;
    /// called by the engine when the object is first active: takes its audio source
    void onCreate() override;
    /// called by the loop every frame: launches or flies while the track moves
    void onFrame() override;

    TrackSegment* segment() const { return m_OwnSegement; }
    bool isMoving() const { return m_IsMoving; }

private:
    TrackSegment* m_OwnSegement = nullptr;
    bool m_IsMoving = false;
    AudioSource* m_Audio = nullptr;
};

}  // namespace ju::runner
