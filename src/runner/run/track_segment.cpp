/*
 * Turns a chain of path points into positions and rotations along the track, and manages the
 * holders for what is spawned on the piece. Enabling it measures the path and makes the holders;
 * the stored length then turns distances into path fractions, which are interpolated between
 * neighbouring points. A segment holding coins has to go through Cleanup, which hands pooled ones
 * back before the destroy.
 */
#include "runner/run/track_segment.h"

#include <cmath>

#include "platform/field.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "runner/run/coin.h"
#include "runner/run/obstacle.h"
#include "runner/run/track_manager.h"

namespace ju::runner {

void TrackSegment::visitFields(FieldVisitor& v) {
    JU_FIELD(v, pathParent);
    JU_FIELD(v, manager);
    JU_FIELD(v, objectRoot);
    JU_FIELD(v, collectibleTransform);
    JU_FIELD(v, possibleObstacles);
    JU_FIELD(v, obstaclePositions);
}

void TrackSegment::onActivate() {
    UpdateWorldLength();
    Object& root = object().scene().createObject("ObjectRoot", &object());
    objectRoot = &root.transform();
    collectibleTransform = &object().scene().createObject("Collectibles", &root).transform();
}

void TrackSegment::GetPointAt(float t, Vec3& pos, Quat& rot) const {
    if (!pathParent || pathParent->children().empty()) {
        // content checks refuse such a segment; a hand-made one stays on its own place
        pos = transform().position();
        rot = transform().rotation();
        return;
    }
    const auto& points = pathParent->children();
    const float clamped = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // Each gap between points gets an equal share of t, whatever its length. With 5 points, t =
    // 0.6 gives f = 2.4, so i = 2 and u = 0.4: two fifths of the way from point 2 to point 3.
    const float f = clamped * static_cast<float>(points.size() - 1);
    const size_t i = static_cast<size_t>(std::floor(f));
    // Taken at t = 1 and for a path of one point, where points[i + 1] would lie past the end.
    if (i >= points.size() - 1) {
        pos = points.back()->position();
        rot = points.back()->rotation();
        return;
    }
    float u = f - static_cast<float>(i);
    u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    const Vec3 a = points[i]->position();
    const Vec3 b = points[i + 1]->position();
    pos = a + (b - a) * u;
    rot = glm::slerp(points[i]->rotation(), points[i + 1]->rotation(), u);
}

void TrackSegment::GetPointAtInWorldUnit(float wt, Vec3& pos, Quat& rot) const {
    // A path without length answers with its start instead of dividing by zero.
    GetPointAt(m_WorldLength > 0.0f ? wt / m_WorldLength : 0.0f, pos, rot);
}

// The sum is stored, so points moved later need another call.
void TrackSegment::UpdateWorldLength() {
    m_WorldLength = 0.0f;
    if (!pathParent) return;
    const auto& points = pathParent->children();
    for (size_t i = 1; i < points.size(); ++i)
        m_WorldLength += glm::length(points[i]->position() - points[i - 1]->position());
}

void TrackSegment::Cleanup() {
    if (collectibleTransform) {
        // Coins belong to the pool: taken out before the segment (and everything under it) goes.
        while (!collectibleTransform->children().empty()) {
            // Detaching the coin below shortens this child list, which is what ends the loop.
            Object& coin = collectibleTransform->children().back()->object();
            coin.transform().setParent(nullptr, true);
            auto& pool = Coin::coinPool(engine());
            if (pool && pool->owns(coin))
                pool->Free(coin);
            else
                coin.destroy();
        }
    }
    object().destroy();
}

}  // namespace ju::runner
