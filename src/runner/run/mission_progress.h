#pragma once
// How a run moves the missions on: each kind is told when a fresh run starts and, every frame the
// track moves (after the multiplier is updated), looks at the track and the runner. The track
// manager calls these; the missions themselves are records of the player data.

namespace ju::runner {

class MissionBase;
class PlayerData;
class TrackManager;

/// a fresh run starts (not a second chance): what the mission's kind counts from
void MissionRunStart(MissionBase& mission, TrackManager& manager);
/// one frame of a moving track: the mission's progress from what the run did
void MissionUpdate(MissionBase& mission, TrackManager& manager);

/// MissionRunStart for every mission of the player, in list order (complete ones too)
void StartRunMissions(PlayerData& player, TrackManager& manager);
/// MissionUpdate for every mission of the player, in list order
void UpdateMissions(PlayerData& player, TrackManager& manager);

}  // namespace ju::runner
