/*
 * Places obstacle copies on track segments and moves the kinds that have a motion of their own.
 * Spawn runs on a template: it asks the segment for a point on its path, has spawnCopy make an
 * inactive copy there, completes the copy's position and links, then activates it. From then on
 * the moving kinds run themselves through onFrame, reading the track's state through the segment
 * they were linked to. A hit arrives through Impacted, where those kinds add an animator trigger
 * to the shared animation and sound.
 */
#include "runner/run/obstacle.h"

#include <cmath>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "runner/run/track_manager.h"
#include "runner/run/track_segment.h"

namespace ju::runner {

namespace {

const AudioClip* clipNamed(Engine& engine, const std::string& name) {
    return name.empty() ? nullptr : engine.service<AudioSystem>().findClip(name);
}

/// the right-hand axis of a copy in its parent's space (the lanes run along it)
Vec3 localRight(const Transform& t) { return t.localRotation() * k_right; }

}  // namespace

void Obstacle::visitFields(FieldVisitor& v) { JU_FIELD(v, impactedSound); }

// The copy is returned still inactive: the caller finishes its lane, rotation and segment link
// first and must then call setActive(true) itself.
Object& Obstacle::spawnCopy(TrackSegment& segment, const Vec3& position, const Quat& rotation) {
    // the copy comes to life only once it is in place
    Object& copy = engine().instantiateInactive(object());
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    // The pose is set in world space before the parent is attached, and the true argument keeps
    // that pose under objectRoot.
    if (segment.objectRoot) copy.transform().setParent(segment.objectRoot, true);
    return copy;
}

void Obstacle::Impacted() {
    std::vector<LegacyAnimation*> animations;
    object().getComponentsInChildren(animations, true);
    if (!animations.empty()) animations.front()->play();
    auto* audio = object().getComponent<AudioSource>();
    const AudioClip* clip = clipNamed(engine(), impactedSound);
    // The impact sound takes over the source that a moving obstacle loops its own sound on, hence
    // the stop and the cleared loop flag. Without a source or a clip, whatever was playing goes
    // on.
    if (audio && clip) {
        audio->stop();
        audio->loop = false;
        audio->clip = clip;
        audio->play();
    }
}

// ---------------------------------------------------------------- all lanes

void AllLaneObstacle::Spawn(TrackSegment& segment, float t) {
    Vec3 position;
    Quat rotation;
    segment.GetPointAt(t, position, rotation);
    spawnCopy(segment, position, rotation).setActive(true);
}

// ---------------------------------------------------------------- barricade

void SimpleBarricade::Spawn(TrackSegment& segment, float t) {
    Random& random = engine().random();
    // The upper bound of rangeInt is exclusive, so the + 1 makes the maximum count, and below it
    // the right-most lane, reachable.
    const int count = random.rangeInt(k_MinObstacleCount, k_MaxObstacleCount + 1);
    int lane = random.rangeInt(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);
    Vec3 position;
    Quat rotation;
    segment.GetPointAt(t, position, rotation);
    // A segment without a manager falls back to lanes one unit apart.
    const float laneOffset = segment.manager ? segment.manager->laneOffset : 1.0f;
    for (int i = 0; i < count; ++i) {
        Object& copy = spawnCopy(segment, position, rotation);
        copy.transform().setPosition(position + (rotation * k_right) * (laneOffset * static_cast<float>(lane)));
        copy.setActive(true);
        ++lane;
        // With two copies starting on lane 1, the second would be on lane 2, so it wraps to lane
        // -1. As the count stays below the three lanes, no lane is filled twice.
        if (lane > k_RightMostLaneIndex) lane = k_LeftMostLaneIndex;
    }
}

// ---------------------------------------------------------------- patrol

void PatrollingObstacle::visitFields(FieldVisitor& v) {
    Obstacle::visitFields(v);
    JU_FIELD(v, minTime);
    JU_FIELD(v, maxTime);
    JU_FIELD(v, animator);
    JU_FIELD(v, patrollingSound);
}

float PatrollingObstacle::laneOffset() const {
    return m_Segement && m_Segement->manager ? m_Segement->manager->laneOffset : 1.0f;
}

void PatrollingObstacle::Spawn(TrackSegment& segment, float t) {
    Vec3 position;
    Quat rotation;
    segment.GetPointAt(t, position, rotation);
    Object& copy = spawnCopy(segment, position, rotation);
    // The link has to be in place before activation, because onStart takes the lane offset from
    // the segment's manager.
    copy.getComponent<PatrollingObstacle>()->m_Segement = &segment;
    copy.setActive(true);
}

void PatrollingObstacle::onStart() {
    Random& random = engine().random();
    m_Audio = object().getComponent<AudioSource>();
    if (m_Audio && !patrollingSound.empty()) {
        m_Audio->loop = true;
        m_Audio->clip = clipNamed(
            engine(),
            patrollingSound[static_cast<size_t>(random.rangeInt(0, static_cast<int>(patrollingSound.size())))]);
        if (m_Audio->clip) m_Audio->play();
    }
    // The patrol starts at the right-hand lane when spawned on the path line.
    m_OriginalPosition = transform().localPosition() + localRight(transform()) * laneOffset();
    transform().setLocalPosition(m_OriginalPosition);
    // One cycle crosses the full width twice. With a lane offset of 1.5 and a cycle of 3 s, the
    // speed is 1.5 * 2 * 2 / 3 = 2 units/s.
    const float cycle = random.rangeFloat(minTime, maxTime);
    // Content guarantees a positive cycle time; a zero one would stand still rather than divide by 0.
    m_MaxSpeed = cycle > 0.0f ? laneOffset() * k_LaneOffsetToFullWidth * 2.0f / cycle : 0.0f;
    if (animator && cycle > 0.0f) {
        // Before its first step the animator is about to enter its entry state: that clip plays.
        float clipLength = animator->currentClipLength();
        const AnimatorController* controller = animator->controller();
        if (clipLength <= 0.0f && controller && !controller->states().empty()) {
            const auto& entry = controller->states()[static_cast<size_t>(controller->entry())];
            clipLength = entry.clip ? entry.clip->length : 0.0f;
        }
        // Scales the animation to the patrol: a 1 s clip on a 4 s cycle gives a ratio of 0.25.
        animator->setFloat("SpeedRatio", clipLength / cycle);
    }
}

void PatrollingObstacle::onFrame() {
    if (!m_Moving) return;
    m_CurrentPos += m_MaxSpeed * engine().time().deltaTime();
    const float width = laneOffset() * 2.0f;
    // A zero width would make the fmod below divide by zero and put NaN into the position.
    if (width <= 0.0f) return;
    // Wrapped, so the distance never grows past one cycle's worth, however long the patrol.
    m_CurrentPos = std::fmod(m_CurrentPos, 2.0f * width);
    // Folds the distance into a there-and-back offset from the right-hand end. With a width of 3,
    // a distance of 2 gives 2, 3 gives 3 at the left end, and 4 gives 2 again on the way back.
    const float p = width - std::fabs(m_CurrentPos - width);
    transform().setLocalPosition(m_OriginalPosition - localRight(transform()) * p);
}

void PatrollingObstacle::Impacted() {
    // Nothing sets this flag again, so a patrol that was hit stays where it stopped.
    m_Moving = false;
    Obstacle::Impacted();
    if (animator) animator->setTrigger("Dead");
}

// ---------------------------------------------------------------- missile

void Missile::visitFields(FieldVisitor& v) {
    Obstacle::visitFields(v);
    JU_FIELD(v, animator);
    JU_FIELD(v, movingSound);
}

void Missile::onCreate() { m_Audio = object().getComponent<AudioSource>(); }

void Missile::Spawn(TrackSegment& segment, float t) {
    const int lane = engine().random().rangeInt(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);
    Vec3 position;
    Quat rotation;
    segment.GetPointAt(t, position, rotation);
    Object& copy = spawnCopy(segment, position, rotation);
    const float laneOffset = segment.manager ? segment.manager->laneOffset : 1.0f;
    copy.transform().setPosition(position + (rotation * k_right) * (laneOffset * static_cast<float>(lane)));
    // Facing the oncoming runner.
    copy.transform().rotate(Vec3(0.0f, 180.0f, 0.0f));
    copy.getComponent<Missile>()->m_OwnSegement = &segment;
    copy.setActive(true);
}

void Missile::onFrame() {
    // Both the launch and the flight wait while the track stands still, and a missile that was
    // never linked to a segment does nothing.
    if (!m_OwnSegement || !m_OwnSegement->manager || !m_OwnSegement->manager->isMoving()) return;
    if (m_IsMoving) {
        transform().translate(transform().forward() * (k_Speed * engine().time().deltaTime()));
        return;
    }
    const auto& segments = m_OwnSegement->manager->segments();
    // Only a missile on the second segment of the list launches: with segments A, B and C, one on
    // B starts while one on C waits. Once it flies, the branch above returns first, so this test
    // no longer matters.
    if (segments.size() < 2 || segments[1] != m_OwnSegement) return;
    if (animator) animator->setTrigger("Run");
    if (m_Audio && !movingSound.empty()) {
        m_Audio->clip = clipNamed(
            engine(),
            movingSound[static_cast<size_t>(engine().random().rangeInt(0, static_cast<int>(movingSound.size())))]);
        if (m_Audio->clip) m_Audio->play();
        m_Audio->loop = true;
    }
    m_IsMoving = true;
}

void Missile::Impacted() {
    Obstacle::Impacted();
    if (animator) animator->setTrigger("Death");
}

}  // namespace ju::runner
