#pragma once
// The engine's voices played through SDL2_mixer. Clips are synthesised when their scene is
// built (and at their first play, for clips made later); one mixer channel per voice.

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

namespace ju::render {

class SdlAudio final : public AudioBackend, public Subsystem {
public:
    explicit SdlAudio(Engine& engine);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the audio device (unless muted) and becomes the engine's backend. Without a device
    /// the game stays silent and the log says so once; false then.
    bool open(bool mute);
    bool audible() const { return m_open; }

    void startVoice(const VoiceStart& voice) override;
    void stopVoice(VoiceId id) override;
    void setVoiceGain(VoiceId id, float gain) override;
    void setPaused(bool paused) override;

    /// makes the samples of every clip the new scene's audio sources hold
    void onSceneBuilt(Scene& scene) override;

private:
    Mix_Chunk* chunkFor(const AudioClip& clip);

    Engine& m_engine;
    bool m_open = false;
    bool m_attached = false;
    std::unordered_map<const AudioClip*, Mix_Chunk*> m_chunks;
    std::vector<VoiceId> m_channelVoice;  ///< the voice each mixer channel plays, 0 when none
    std::unordered_map<VoiceId, int> m_voiceChannel;
};

}  // namespace ju::render
