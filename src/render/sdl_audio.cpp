/*
 * Plays each voice on a mixer channel, from chunks built once per clip. After open() succeeds, the
 * engine's scene and voice calls arrive here. Two tables link voices and channels in both
 * directions. A voice that ends by itself leaves its entries behind until its channel is used
 * again, so stopping or changing a voice first checks that the channel still belongs to it.
 */
#include "render/sdl_audio.h"

#include <SDL.h>

#include <algorithm>

#include "platform/object.h"
#include "platform/scene.h"
#include "render/sound_synth.h"

namespace ju::render {

namespace {
constexpr int k_channels = 32;
}

SdlAudio::SdlAudio(Engine& engine) : m_engine(engine) {}

// Undoes open() in reverse: the engine lets go of this object first, then the channels stop, and
// only then are the chunks they read freed and the device closed. The engine must still be alive.
SdlAudio::~SdlAudio() {
    if (m_attached) {
        m_engine.removeSubsystem(this);
        if (AudioSystem* audio = m_engine.findService<AudioSystem>()) audio->setBackend(nullptr);
    }
    if (m_open) {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : m_chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::open(bool mute) {
    AudioSystem& audio = m_engine.service<AudioSystem>();
    if (mute) return false;
    // Asks for the clips' own format, mono 16-bit at k_synthRate, because the raw chunks made in
    // chunkFor are not converted.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(k_synthRate, AUDIO_S16SYS, 1, 1024) != 0) {
        m_engine.log().warning(std::string("audio: no sound device, playing silently (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_open = true;
    Mix_AllocateChannels(k_channels);
    m_channelVoice.assign(k_channels, 0);
    audio.setBackend(this);
    m_engine.addSubsystem(this);
    m_attached = true;
    // Scenes loaded before the registration above get their chunks here.
    for (const auto& scene : m_engine.loadedScenes()) onSceneBuilt(*scene);
    return true;
}

void SdlAudio::onSceneBuilt(Scene& scene) {
    for (const auto& object : scene.objects())
        for (const auto& component : object->components())
            if (auto* source = dynamic_cast<AudioSource*>(component.get()); source && source->clip)
                chunkFor(*source->clip);
}

// Looks up by the address of the caller's clip, but takes the samples from the audio system's clip
// of the same name, which can be written to. An unknown name gives null and is not remembered.
Mix_Chunk* SdlAudio::chunkFor(const AudioClip& clip) {
    auto it = m_chunks.find(&clip);
    if (it != m_chunks.end()) return it->second;
    AudioClip* owned = m_engine.service<AudioSystem>().findClip(clip.name);
    if (!owned) return nullptr;
    // Samples already in the right format stay untouched, since an earlier chunk may point into
    // them.
    if (owned->samples.empty() || owned->sampleRate != k_synthRate || owned->channels != 1) synthesise(*owned);
    // The chunk points into the clip's samples: the audio system keeps its clips for good.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(owned->samples.data()),
                                         static_cast<Uint32>(owned->samples.size() * sizeof(int16_t)));
    m_chunks[&clip] = chunk;
    return chunk;
}

void SdlAudio::startVoice(const VoiceStart& voice) {
    if (!m_open || !voice.clip) return;
    Mix_Chunk* chunk = chunkFor(*voice.clip);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
    if (channel < 0 || channel >= k_channels) return;  // every channel busy: this one is dropped
    // If finished voice 7 had channel 3 and voice 12 now gets it, 7 is forgotten here; otherwise
    // the map would grow with every sound played.
    if (VoiceId old = m_channelVoice[static_cast<size_t>(channel)]) m_voiceChannel.erase(old);
    m_channelVoice[static_cast<size_t>(channel)] = voice.id;
    m_voiceChannel[voice.id] = channel;
    // The channel is known only once playing has begun, so the volume follows; a gain of 0.5
    // becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(voice.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::stopVoice(VoiceId id) {
    auto it = m_voiceChannel.find(id);
    if (it == m_voiceChannel.end()) return;
    const int channel = it->second;
    m_voiceChannel.erase(it);
    if (m_channelVoice[static_cast<size_t>(channel)] == id) {
        m_channelVoice[static_cast<size_t>(channel)] = 0;
        Mix_HaltChannel(channel);
    }
}

void SdlAudio::setVoiceGain(VoiceId id, float gain) {
    auto it = m_voiceChannel.find(id);
    if (it != m_voiceChannel.end() && m_channelVoice[static_cast<size_t>(it->second)] == id)
        Mix_Volume(it->second, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudio::setPaused(bool paused) {
    if (!m_open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace ju::render
