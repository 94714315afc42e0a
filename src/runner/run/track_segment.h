#pragma once
// One piece of the track: a path of points (the children of pathParent, in order), the obstacle
// templates that may appear on it and the places along it where one does. Lane k lies
// laneOffset × k along the path's right-hand direction.

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ju {
class Transform;
}

namespace ju::runner {

class TrackManager;
class Obstacle;

class TrackSegment : public ComponentOf<TrackSegment> {
public:
    static constexpr const char* k_className = "TrackSegment";

    /// its children, in order, are the path points
    Transform* pathParent = nullptr;
    /// the track manager that placed the segment
    TrackManager* manager = nullptr;
    /// "ObjectRoot", made when the segment is enabled: spawned obstacles live here
    Transform* objectRoot = nullptr;
    /// "Collectibles" under objectRoot: coins live here
    Transform* collectibleTransform = nullptr;
    /// obstacle templates that may be spawned on this segment
    std::vector<Obstacle*> possibleObstacles;
    /// fractions of the path (0 start, 1 end) where one obstacle is spawned each
    std::vector<float> obstaclePositions;

    void visitFields(FieldVisitor& v) override;
    /// called by the engine each time the segment is enabled: measures the path and makes
    /// "ObjectRoot" and its "Collectibles"
    void onActivate() override;

    /// length of the path (units)
    float worldLength() const { return m_WorldLength; }
    /// world position and rotation at fraction t of the path (t clamped to [0, 1])
    void GetPointAt(float t, Vec3& pos, Quat& rot) const;
    /// the same at a distance wt (units) along the path
    void GetPointAtInWorldUnit(float wt, Vec3& pos, Quat& rot) const;
    /// sum of the straight distances between consecutive path points
    void UpdateWorldLength();
    /// returns the coins under collectibleTransform to the coin pool, then destroys the segment
    void Cleanup();

private:
    float m_WorldLength = 0.0f;
};

}  // namespace ju::runner
