/*
 * Builds missions by kind, draws their target and reward, and stores the three numbers every kind
 * shares. The type is not part of those numbers: a reader must know it first to make the right
 * object.
 */
#include "runner/data/missions.h"

#include <fmt/format.h>

#include "platform/random.h"
#include "runner/data/binary_io.h"

namespace ju::runner {

void MissionBase::Serialize(BinaryWriter& writer) const {
    writer.writeSingle(progress);
    writer.writeSingle(max);
    writer.writeInt32(reward);
}

// Must read in the order Serialize writes, since nothing in the data marks the fields.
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
    // Reached for MAX and for any number cast to the enum that names no kind, so callers with
    // unchecked input must test for null.
    return nullptr;
}

// One draw sets both values, so a harder target pays more: with targets 500, 1000, 1500, 2000, i =
// 2 gives max 1500 and reward 3.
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

}  // namespace ju::runner
