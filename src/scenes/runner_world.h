#pragma once
// The run's world as the runner's "main" scene builds it: the camera behind the runner, the
// world's bend, the track manager, the power-up catalogue of the shipped pickups, the runner
// with its collider, sounds, effects and shadow, the clouds' root and the sky. Tests and
// benchmarks play their runs on this same world.

#include <vector>

namespace ju {
class AudioSource;
class Scene;
}  // namespace ju

namespace ju::runner {
class CharacterInputController;
class ConsumableDatabase;
class TrackManager;
}  // namespace ju::runner

namespace ju::scenes {

struct RunWorld {
    runner::TrackManager* track = nullptr;
    runner::CharacterInputController* controller = nullptr;
    runner::ConsumableDatabase* database = nullptr;
    /// the runner's audio sources, which play through the mixer's sound-effects group
    std::vector<AudioSource*> sounds;
};

/// Builds the run's objects into `scene`. The track manager and the runner stay inactive until a
/// run begins; the power-up catalogue lists the "consumables" bundle of the engine's streaming
/// assets, read now (an error is logged and the list is empty when it cannot be read).
RunWorld buildRunWorld(Scene& scene);

}  // namespace ju::scenes
