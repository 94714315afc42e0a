// Tries the gates cannot end. A jump steered over a side wall never reaches a stair volume
// or the finish, and a character that comes down again before the stair or lands past it
// without crossing the pass line stands there for good. Such a try still ends, as a fall,
// through the same steps as a fall on the stair: the slam, the fallen figure, the red bulb,
// the points and the try reset 3.2 s later.
//  - Off the stage (past the lane's walls or under its floor): the fall is marked at once.
//  - At rest (grounded and still) once the jump key was let go: after a moment the steering
//    hint shows, since walking on may still end the try; still at rest 3 s later, the fall is
//    marked.

#include <algorithm>

#include "character/advanced_walker_controller.h"
#include "contest/player_colidcheck.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace ju::contest {

bool playerColidcheck::tryUndecided() const {
    // A scored or burned try moves the count on; the fourth ends the match.
    return UserTryCount == m_triesBeforeThisTry && UserTryCount < 4 && UserFailedGate == 0 && TimerFuncGate == 0 &&
           mainCharacter->activeInHierarchy() && engine().prefs().getInt("GameOverGate") == 0;
}

bool playerColidcheck::offStage(const Vec3& feet) const {
    if (stageFloorMin == stageFloorMax) return false;
    return feet.x < stageFloorMin.x - stageMargin || feet.x > stageFloorMax.x + stageMargin ||
           feet.z < stageFloorMin.z - stageMargin || feet.z > stageFloorMax.z + stageMargin ||
           feet.y < stageFloorMin.y - stageMargin;
}

void playerColidcheck::onPhysicsStep() {
    // A jump before the start button plays the first try: the match has begun and the button
    // goes, as its press would have taken it away, with the match's start reported once.
    const bool released = engine().prefs().getInt("StartedGameGateDone") == 1;
    if (released && StartingButtonPass->activeSelf()) {
        StartingButtonPass->setActive(false);
        engine().analytics().gameStarted();
    }
    if (!tryUndecided()) {
        m_haveLastFeet = false;
        if (m_hintShown) {
            m_hintShown = false;
            if (MoveTextPass->activeSelf()) MoveTextPass->setActive(false);
        }
        if (m_resting) {
            m_resting = false;
            stopSequence("RestingTryCheck");
        }
        return;
    }
    const Vec3 feet = OriginalCharacter->transform().position();
    if (offStage(feet)) {
        // The fallen figure lies on the floor at the edge the character went over.
        const Vec3 edge{std::clamp(feet.x, stageFloorMin.x, stageFloorMax.x), stageFloorMin.y,
                        std::clamp(feet.z, stageFloorMin.z, stageFloorMax.z)};
        strayFall(edge);
        return;
    }
    const float step = engine().time().fixedDeltaTime();
    const bool still = m_haveLastFeet && glm::length(feet - m_lastFeet) < k_restSpeed * step;
    m_lastFeet = feet;
    m_haveLastFeet = true;
    // Before the key is let go the try is the countdown's to burn.
    const bool atRest = released && still && PassingSecondScript->IsGrounded();
    if (atRest && !m_resting) {
        m_resting = true;
        restartSequence("RestingTryCheck", RestingTryCheck());
    } else if (!atRest && m_resting) {
        m_resting = false;
        stopSequence("RestingTryCheck");
    }
}

void playerColidcheck::onLateFrame() {
    // The jump's own steps take the steering hint away again a while after the take-off; while
    // the character stands, the hint stays.
    if (m_resting && m_hintShown && !MoveTextPass->activeSelf()) MoveTextPass->setActive(true);
}

Sequence playerColidcheck::RestingTryCheck() {
    // A landing stands still for a moment before the player walks on: the hint waits for that.
    co_await wait(k_restHintDelay);
    m_hintShown = true;
    if (!MoveTextPass->activeSelf()) MoveTextPass->setActive(true);
    co_await wait(k_restLimit);
    m_resting = false;
    if (tryUndecided()) strayFall(OriginalCharacter->transform().position());
}

void playerColidcheck::strayFall(const Vec3& where) {
    if (!tryUndecided() || isSequenceRunning("StrayFallCheck")) return;
    slam();
    HitDead = true;
    if (PosLockGate == 1) {
        PosLockGate = 0;
        DummyCharacter->transform().setPosition(where);
    }
    startSequence("StrayFallCheck", StrayFallCheck());
}

Sequence playerColidcheck::StrayFallCheck() {
    co_await wait(k_fallCheckDelay);
    // Only the try's own fall check may have scored it since.
    if (UserFailedGate == 0 && tryUndecided()) {
        HitDead = true;
        confirmFall();
    }
}

}  // namespace ju::contest
