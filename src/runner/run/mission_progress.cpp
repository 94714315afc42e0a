/*
 * Turns what the runner does into mission progress. At a fresh run the start pass resets each
 * kind's baseline or its progress; the per-frame pass then reads the track manager and the
 * controller and updates the mission. Kinds that add up over several runs store the last value
 * seen and add only the difference, so the start pass has to come before the first update of a
 * run.
 */
#include "runner/run/mission_progress.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "runner/data/missions.h"
#include "runner/data/player_data.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/obstacle.h"
#include "runner/run/track_manager.h"

namespace ju::runner {

namespace {

// ---- barriers jumped

void countBarriers(BarrierJumpMission& mission, TrackManager& manager) {
    CharacterInputController* controller = manager.characterController;
    // Barriers count only during a jump, so running into one on the ground adds nothing.
    if (!controller || !controller->isJumping() || !controller->characterCollider) return;
    const BoxCollider* box = controller->characterCollider->collider();
    if (!box) return;

    const Vec3 size = box->size + BarrierJumpMission::k_CharacterColliderSizeOffset;
    // From the runner's place on the track (not the raised model) down by the box's height.
    const Vec3 centre = controller->transform().position() - k_up * (size.y * 0.5f);
    PhysicsWorld& world = manager.engine().service<Physics>().worldOf(controller->object());
    auto& hits = mission.m_Hits;
    hits.fill(nullptr);
    // The query takes half extents, hence half the size, and the identity rotation keeps the box
    // aligned to the axes.
    const int count = world.overlapBox(centre, size * 0.5f, Quat(1.0f, 0.0f, 0.0f, 0.0f), hits.data(),
                                       BarrierJumpMission::k_HitColliderCount);
    for (int i = 0; i < count; ++i) {
        auto* obstacle = hits[static_cast<size_t>(i)]->object().getComponent<Obstacle>();
        if (!obstacle || !dynamic_cast<AllLaneObstacle*>(obstacle)) continue;
        // One barrier overlaps the box for several frames of a jump; comparing its id with the
        // last one counted makes it score once.
        if (obstacle->object().id() != mission.m_Previous) mission.progress += 1.0f;
        mission.m_Previous = obstacle->object().id();
    }
}

}  // namespace

void MissionRunStart(MissionBase& mission, TrackManager& manager) {
    switch (mission.GetMissionType()) {
        case MissionType::SINGLE_RUN:  // the distance of this run
        case MissionType::MULTIPLIER:  // the highest multiplier of this run
            mission.progress = 0.0f;
            break;
        case MissionType::PICKUP:  // coins over any number of runs
            // Progress is kept. The baseline of 0 expects the controller's coin count to start
            // from 0 too, as coins already there would be added by the first update.
            static_cast<PickupMission&>(mission).previousCoinAmount = 0;
            break;
        case MissionType::OBSTACLE_JUMP: {
            auto& barriers = static_cast<BarrierJumpMission&>(mission);
            barriers.m_Previous = 0;
            barriers.m_Hits.fill(nullptr);
            break;
        }
        case MissionType::SLIDING:  // distance slid over any number of runs
            static_cast<SlidingMission&>(mission).m_PreviousWorldDist = manager.worldDistance();
            break;
        case MissionType::MAX: break;
    }
}

void MissionUpdate(MissionBase& mission, TrackManager& manager) {
    switch (mission.GetMissionType()) {
        case MissionType::SINGLE_RUN: mission.progress = manager.worldDistance(); break;
        case MissionType::PICKUP: {
            if (!manager.characterController) break;
            auto& pickup = static_cast<PickupMission&>(mission);
            const int32_t coins = manager.characterController->coins();
            // If 10 coins were seen last frame and there are 13 now, progress grows by 3.
            pickup.progress += static_cast<float>(coins - pickup.previousCoinAmount);
            pickup.previousCoinAmount = coins;
            break;
        }
        case MissionType::OBSTACLE_JUMP: countBarriers(static_cast<BarrierJumpMission&>(mission), manager); break;
        case MissionType::SLIDING: {
            auto& sliding = static_cast<SlidingMission&>(mission);
            if (manager.characterController && manager.characterController->isSliding())
                sliding.progress += manager.worldDistance() - sliding.m_PreviousWorldDist;
            // Stored on upright frames as well, or the distance run between slides would count:
            // after 104 upright, a sliding frame at 106 adds 2.
            sliding.m_PreviousWorldDist = manager.worldDistance();
            break;
        }
        case MissionType::MULTIPLIER:
            // Keeps the peak, so a multiplier that falls again takes nothing back.
            if (mission.progress < static_cast<float>(manager.multiplier()))
                mission.progress = static_cast<float>(manager.multiplier());
            break;
        case MissionType::MAX: break;
    }
}

void StartRunMissions(PlayerData& player, TrackManager& manager) {
    for (const auto& mission : player.missions) MissionRunStart(*mission, manager);
}

void UpdateMissions(PlayerData& player, TrackManager& manager) {
    for (const auto& mission : player.missions) MissionUpdate(*mission, manager);
}

}  // namespace ju::runner
