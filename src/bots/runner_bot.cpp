#include "bots/runner_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/pointer_ids.h"
#include "platform/random.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/obstacle.h"
#include "runner/run/track_manager.h"
#include "runner/states/run_view.h"

namespace ju::bots {

namespace {

using runner::CharacterInputController;
using runner::Missile;
using runner::RunOutcome;
using runner::RunView;
using runner::TrackManager;

constexpr int k_tapFinger = pointer_ids::k_runnerBotTap;
/// frames between two looks over the screen for a button
constexpr int64_t k_glanceFrames = 6;

/// heights of the two rays the bot looks down each lane with: one at the shins, one over the
/// head of a jump-high obstacle (units above the runner's feet)
constexpr float k_lowRay = 0.3f;
constexpr float k_highRay = 1.1f;
/// the rays start this far behind the runner, so what stands beside it is seen too (units)
constexpr float k_rayBehind = 0.8f;
/// a lane is clear to move into when nothing stands in it this much past the threat (units)
constexpr float k_clearMargin = 2.5f;

/// the obstacle kind as a player would name it
std::string causeName(std::string_view kind) {
    if (kind == "AllLaneObstacle") return "barrier";
    if (kind == "SimpleBarricade") return "barricade";
    if (kind == "PatrollingObstacle") return "patroller";
    if (kind == "Missile") return "missile";
    return kind.empty() ? std::string("unknown") : std::string(kind);
}

/// What the bot is doing; one value at a time, changed only in RunnerBot::act.
enum class Phase {
    ToRun,      ///< from the first screen to the loadout's run button
    Countdown,  ///< the run's start countdown
    Running,    ///< steering
    Dying,      ///< the runner is down: waiting for the second-chance popup to decline it
    GameOver,   ///< the game-over screen: on to the loadout
    Done,       ///< every run played, or stopped
};

/// What one lane holds ahead of the runner.
struct LaneView {
    float distance = 1e9f;  ///< to the nearest obstacle ahead (units); huge when none
    bool tall = false;      ///< it reaches over a jump
    bool missile = false;   ///< it flies toward the runner
    const Collider* collider = nullptr;
};

class RunnerBot final : public PhasedBot<Phase> {
public:
    RunnerBot(Engine& engine, const RunnerAutoplaySettings& settings, uint64_t seed, std::ostream& out,
              RunnerAutoplayTotals& totals)
        : PhasedBot(engine, k_tapFinger, settings.reaction, seed ^ 0x72756e6e65722d62ull, out, Phase::ToRun),
          m_settings(settings), m_totals(totals) {}

    void onInput() override {
        m_swipes.run(engine().service<TouchInput>(), engine().time().frameCount());
        act();
    }

    std::string summary() const override { return runnerSummaryLine(m_totals); }

private:
    /// the runner as it is now: its screens, its run, its track
    RunView runView() const { return RunView(engine()); }

    /// stops the session once the phase has lasted past the step limit: `what` did not happen
    void stopIfOverdue(const char* what) {
        if (overdue(m_settings.stepLimit)) stop(std::string(what) + " within " + secondsText(m_settings.stepLimit));
    }

    /// presses the first of the buttons (by operation) that is in view, after the reaction time;
    /// the screen is looked over every tenth of a second, as a player glances at it
    bool pressFirst(std::initializer_list<const char*> operations) {
        if (engine().time().frameCount() % k_glanceFrames != 0) return false;
        Button* target = nullptr;
        for (const char* op : operations)
            if ((target = hand().button(op))) break;
        if (!hand().noticed(target != nullptr) || !target) return false;
        hand().tap(*target);
        hand().forget();
        return true;
    }

    void act() {
        switch (phase()) {
            case Phase::ToRun:
                if (runView().onRun()) {
                    ++m_run;
                    enter(Phase::Countdown);
                    return;
                }
                // A loadout that says it cannot start a run never will: stop at once with its words.
                if (const std::string problem = runView().loadoutProblem(); !problem.empty())
                    return stop("the loadout cannot start a run: " + problem);
                // The terms first, then the start button or the loadout's run button.
                pressFirst({"Accepted", "StartGame"});
                stopIfOverdue(m_run == 0 ? "no run started" : "the loadout's run button did not start a run");
                return;
            case Phase::Countdown:
                if (runView().trackMoving()) {
                    m_runStart = now();
                    m_lastThreat = nullptr;
                    enter(Phase::Running);
                    return;
                }
                stopIfOverdue("the run's countdown did not end");
                return;
            case Phase::Running: {
                const RunView run = runView();
                if (!run.hasRun() || !run.onRun()) return stop("the run ended without a death");
                if (run.runOver()) {
                    enter(Phase::Dying);
                    return;
                }
                steer();
                return;
            }
            case Phase::Dying:
                if (runView().onGameOver()) {
                    report();
                    enter(Phase::GameOver);
                    return;
                }
                pressFirst({"ShowRewardedAd"});
                stopIfOverdue("the second-chance popup did not offer its way out");
                return;
            case Phase::GameOver:
                if (m_totals.runs >= m_settings.runs ||
                    (m_settings.sessionLimit > 0.0 && now() >= m_settings.sessionLimit)) {
                    enter(Phase::Done);
                    return;
                }
                if (runView().onLoadout()) {
                    enter(Phase::ToRun);
                    return;
                }
                // A completed mission's popup covers the screen: its reward first, then away with it.
                pressFirst({"Claim", "Close", "GoToLoadout"});
                stopIfOverdue("the game-over screen did not lead back to the loadout");
                return;
            case Phase::Done: return;
        }
    }

    // ---------------------------------------------------------------- steering

    LaneView look(const CharacterInputController& runner, int lane, float range) const {
        LaneView view;
        const TrackManager* t = runView().track();
        const Transform& frame = runner.transform();
        const float x = static_cast<float>(lane - CharacterInputController::k_StartingLane) * t->laneOffset;
        const Vec3 forward = frame.forward();
        const PhysicsWorld& world = engine().service<Physics>().worldOf(runner.object());
        for (float height : {k_lowRay, k_highRay}) {
            const Vec3 origin = frame.transformPoint(Vec3(x, height, -k_rayBehind));
            RaycastHit hit;
            if (!world.raycast(origin, forward, range + k_rayBehind, hit, runner.obstacleLayer())) continue;
            if (!hit.collider->enabled()) continue;  // one already run into
            const float distance = hit.distance - k_rayBehind;
            if (height == k_highRay) {
                view.tall = view.tall || distance <= view.distance + 0.5f;
                if (distance >= view.distance) continue;
            }
            view.distance = distance;
            view.collider = hit.collider;
            view.missile = hit.collider->object().getComponent<Missile>() != nullptr;
        }
        return view;
    }

    void swipe(SwipeDirection direction) {
        const int finger = pointer_ids::k_runnerBotFirstSwipe + m_swipeCount++ % pointer_ids::k_runnerBotSwipeFingers;
        m_swipes.start(engine().service<TouchInput>(), finger, direction, engine().time().frameCount());
        m_actedAt = now();
    }

    void steer() {
        const RunView run = runView();
        const TrackManager* t = run.track();
        CharacterInputController* runner = run.runner();
        if (!runner || !run.trackMoving() || m_swipes.busy()) return;
        // A tired player stops looking: every run ends in the end.
        if (now() - m_runStart > m_settings.runLimit) return;
        if (now() - m_actedAt < 0.12) return;

        const float skill = m_settings.skill;
        const float range = 4.0f + 12.0f * skill;
        const int lane = runner->currentLane();
        const LaneView here = look(*runner, lane, range);
        if (!here.collider) return;

        // A new obstacle: noticed after a reaction time, or not at all by a careless player.
        if (here.collider != m_lastThreat) {
            m_lastThreat = here.collider;
            m_threatSeen = now();
            m_threatMissed = random().value() < 0.5f * (1.0f - skill);
        }
        if (m_threatMissed || now() - m_threatSeen < 0.4 * (1.0 - skill)) return;

        // Into a neighbouring lane that is clear past the obstacle, the emptier one first.
        int best = -1;
        float bestDistance = here.distance + k_clearMargin;
        for (int side : {-1, 1}) {
            const int other = lane + side;
            if (other < 0 || other > 2) continue;
            const LaneView view = look(*runner, other, range + k_clearMargin);
            if (view.distance > bestDistance) {
                best = other;
                bestDistance = view.distance;
            }
        }
        if (best >= 0) return swipe(best < lane ? SwipeDirection::Left : SwipeDirection::Right);

        // Nowhere to go: over it, as late as the jump still clears it.
        const float ratio = t->speedRatio();
        const float jump = runner->jumpLength * (ratio + 1.0f);
        if ((!here.tall && !here.missile) || here.distance < 1.0f) {
            if (here.distance <= jump * 0.5f && !runner->isJumping()) swipe(SwipeDirection::Up);
        }
    }

    // ---------------------------------------------------------------- lines

    void report() {
        const RunOutcome outcome = runView().outcome();
        const double distance = outcome.distance;
        const long score = outcome.score;
        const long coins = outcome.coins;
        const std::string cause = causeName(outcome.obstacleKind);
        ++m_totals.runs;
        m_totals.distance += distance;
        m_totals.bestDistance = std::max(m_totals.bestDistance, distance);
        m_totals.score += score;
        m_totals.coins += coins;
        ++m_totals.causes[cause];
        char text[200];
        std::snprintf(text, sizeof text, "run %d: distance %.1f m, score %ld, coins %ld, hit a %s after %.1f s", m_run,
                      distance, score, coins, cause.c_str(), now() - m_runStart);
        line(text);
        if (m_settings.afterRun) m_settings.afterRun(m_totals.runs, engine());
    }

    RunnerAutoplaySettings m_settings;
    RunnerAutoplayTotals& m_totals;
    ScriptedSwipes m_swipes;

    int m_run = 0;
    int m_swipeCount = 0;
    double m_runStart = 0.0;
    double m_actedAt = -1.0;
    const Collider* m_lastThreat = nullptr;
    double m_threatSeen = 0.0;
    bool m_threatMissed = false;
};

}  // namespace

std::string runnerSummaryLine(const RunnerAutoplayTotals& t) {
    std::string causes;
    for (const auto& [cause, count] : t.causes)
        causes += (causes.empty() ? "" : ", ") + cause + " " + std::to_string(count);
    const double runs = t.runs > 0 ? static_cast<double>(t.runs) : 1.0;
    char text[320];
    std::snprintf(text, sizeof text,
                  "summary: %d runs, distance %.1f m on average (best %.1f m), score %.0f on average, %lld coins; "
                  "causes: %s",
                  t.runs, t.distance / runs, t.bestDistance, static_cast<double>(t.score) / runs, t.coins,
                  causes.empty() ? "none" : causes.c_str());
    return text;
}

RunnerAutoplayResult playRunnerAutoplay(const HeadlessSession& game, const RunnerAutoplaySettings& settings,
                                        std::ostream& out) {
    return playSessionWith<RunnerBot, RunnerAutoplayResult>(game, settings, out);
}

}  // namespace ju::bots
