#include "runner/data/missions.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "runner/run/character_collider.h"
#include "runner/run/character_input_controller.h"
#include "runner/data/binary_io.h"
#include "runner/run/obstacle.h"
#include "runner/run/track_manager.h"

namespace ju::runner {

void MissionBase::Serialize(BinaryWriter& writer) const {
    writer.writeSingle(progress);
    writer.writeSingle(max);
    writer.writeInt32(reward);
}

void MissionBase::Deserialize(BinaryReader& reader) {
    progress = reader.readSingle("a mission's progress");
    max = reader.readSingle("a mission's target");
    reward = reader.readInt32("a mission's reward");
}

std::unique_ptr<MissionBase> MissionBase::GetNewMissionFromType(MissionType type) {
    switch (type) {
        case MissionType::SINGLE_RUN: return std::make_unique<SingleRunMission>();
        case MissionType::PICKUP: return std::make_unique<PickupMission>();
        case MissionType::OBSTACLE_JUMP: return std::make_unique<BarrierJumpMission>();
        case MissionType::SLIDING: return std::make_unique<SlidingMission>();
        case MissionType::MULTIPLIER: return std::make_unique<MultiplierMission>();
        case MissionType::MAX: break;
    }
    return nullptr;
}

void MissionBase::CreatedFrom(Random& random, const std::array<float, 4>& targets) {
    const int i = random.rangeInt(0, 4);
    max = targets[static_cast<size_t>(i)];
    reward = i + 1;
    progress = 0.0f;
}

std::string MissionBase::describe(const char* prefix, const char* suffix) const {
    // The targets are whole numbers; a value read from a file prints without decimals too.
    return fmt::format("{}{:.0f}{}", prefix, static_cast<double>(max), suffix);
}

// ---- run a distance in one run

void SingleRunMission::RunStart(TrackManager&) { progress = 0.0f; }

void SingleRunMission::Update(TrackManager& manager) { progress = manager.worldDistance(); }

// ---- coins over any number of runs

void PickupMission::RunStart(TrackManager&) { previousCoinAmount = 0; }

void PickupMission::Update(TrackManager& manager) {
    if (!manager.characterController) return;
    const int32_t coins = manager.characterController->coins();
    progress += static_cast<float>(coins - previousCoinAmount);
    previousCoinAmount = coins;
}

// ---- barriers jumped

void BarrierJumpMission::RunStart(TrackManager&) {
    m_Previous = 0;
    m_Hits.fill(nullptr);
}

void BarrierJumpMission::Update(TrackManager& manager) {
    CharacterInputController* controller = manager.characterController;
    if (!controller || !controller->isJumping() || !controller->characterCollider) return;
    const BoxCollider* box = controller->characterCollider->collider();
    if (!box) return;

    const Vec3 size = box->size + k_CharacterColliderSizeOffset;
    // From the runner's place on the track (not the raised model) down by the box's height.
    const Vec3 centre = controller->transform().position() - k_up * (size.y * 0.5f);
    PhysicsWorld& world = manager.engine().service<Physics>().worldOf(controller->object());
    m_Hits.fill(nullptr);
    const int count =
        world.overlapBox(centre, size * 0.5f, Quat(1.0f, 0.0f, 0.0f, 0.0f), m_Hits.data(), k_HitColliderCount);
    for (int i = 0; i < count; ++i) {
        auto* obstacle = m_Hits[static_cast<size_t>(i)]->object().getComponent<Obstacle>();
        if (!obstacle || !dynamic_cast<AllLaneObstacle*>(obstacle)) continue;
        if (obstacle->object().id() != m_Previous) progress += 1.0f;
        m_Previous = obstacle->object().id();
    }
}

// ---- distance slid

void SlidingMission::RunStart(TrackManager& manager) { m_PreviousWorldDist = manager.worldDistance(); }

void SlidingMission::Update(TrackManager& manager) {
    if (manager.characterController && manager.characterController->isSliding())
        progress += manager.worldDistance() - m_PreviousWorldDist;
    m_PreviousWorldDist = manager.worldDistance();
}

// ---- highest multiplier of the run

void MultiplierMission::RunStart(TrackManager&) { progress = 0.0f; }

void MultiplierMission::Update(TrackManager& manager) {
    if (progress < static_cast<float>(manager.multiplier())) progress = static_cast<float>(manager.multiplier());
}

}  // namespace ju::runner
