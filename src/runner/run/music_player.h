#pragma once
// The runner's layered music: every stem starts together and stays in step; a stem becomes
// audible once the run's speed ratio reaches its starting ratio, so the music builds up as the
// runner speeds up. One player for the whole process, kept across scene loads.

#include <string>
#include <vector>

#include "platform/component.h"

namespace ju {
class AudioMixer;
class AudioSource;
}  // namespace ju

namespace ju::runner {

class MusicPlayer : public ComponentOf<MusicPlayer> {
public:
    static constexpr const char* k_className = "MusicPlayer";

    struct Stem {
        AudioSource* source = nullptr;
        /// clip name
        std::string clip;
        /// speed ratio (0..1) from which the stem plays; 0 or less plays from the start
        float startingSpeedRatio = 0.0f;
        void visitFields(FieldVisitor& v);
    };

    /// name of the audio mixer whose exposed volumes the settings drive
    std::string mixer;
    std::vector<Stem> stems;
    /// volume of an audible stem (linear, 0..1)
    float maxVolume = 0.1f;

    void visitFields(FieldVisitor& v) override;

    /// the engine's player, or nullptr
    static MusicPlayer* instance(const Engine& engine);

    /// the clip name of a stem ("" for an index out of range)
    std::string GetStem(int index) const;
    /// sets a stem's clip; an index out of range logs "Trying to set an undefined stem"
    void SetStem(int index, std::string clip);
    /// Makes `clip` stem 0's tune (each screen's own music) and restarts the stems on the shared
    /// sequence runner; nothing happens when stem 0 plays it already or there is no player.
    static void PlayOnStemZero(Engine& engine, const std::string& clip);
    /// every stem's volume moves toward its target for this speed ratio by at most 0.5 × frame time
    void UpdateVolumes(float currentSpeedRatio);

    /// called by the engine when the object is first active: becomes the one player, or goes
    void onCreate() override;
    /// called by the engine once before the first frame: volumes from the player data, then the stems
    void onStart() override;
    void onDestroy() override;

    /// every stem from its start, in step: silent for a moment, then the audible ones at full
    /// volume; a state that changes a stem starts it on the shared sequence runner
    Sequence RestartAllStems();

private:
    AudioMixer* findMixer() const;
};

}  // namespace ju::runner
