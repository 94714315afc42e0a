#pragma once
// Sound: clips, audio sources on scene objects, mixers with groups and exposed volumes, a
// global pause, and the backend that makes it audible. The AudioSystem service owns clips and
// mixers (they outlive scenes, as the runner's music player does) and the playing voices.
//
// Playing time runs on the audio clock: unscaled time (a sound plays at its natural pace
// whatever the game's time scale), stopped while the global audio pause is on. A clip that
// does not loop ends once the audio clock has moved its length past its start.
//
// Without a window the backend is the recording one: nothing is heard, every play is kept
// (object, clip, game time) for tests and headless runs. Every play also reports
// onAudioPlay to the engine observer.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"

namespace ju {

class AudioSystem;

/// A sound asset. The window fills the samples when it synthesises the game's sounds; until then
/// a clip is a name and a length, which is all the game's rules read.
struct AudioClip {
    std::string name;
    float length = 0.0f;  ///< seconds
    int sampleRate = 0;   ///< samples per second per channel; 0 while there are no samples
    int channels = 0;
    std::vector<int16_t> samples;  ///< interleaved, filled by the window
};

// ------------------------------------------------------------------ mixer

class AudioMixer;

/// A node of a mixer's group tree; its volume (dB) applies to it and every group below it.
class AudioMixerGroup {
public:
    const std::string& name() const { return m_name; }
    /// "Master/Music/Stems"
    const std::string& path() const { return m_path; }
    AudioMixerGroup* parent() const { return m_parent; }
    const std::vector<AudioMixerGroup*>& children() const { return m_children; }
    AudioMixer& mixer() const { return *m_mixer; }
    /// decibels; 0 leaves the sound as it is, -80 silences it
    float volumeDb() const { return m_volumeDb; }
    /// the linear gain of this group and all its parents
    float gain() const;

private:
    friend class AudioMixer;
    AudioMixer* m_mixer = nullptr;
    std::string m_name;
    std::string m_path;
    AudioMixerGroup* m_parent = nullptr;
    std::vector<AudioMixerGroup*> m_children;
    float m_volumeDb = 0.0f;
};

/// A mixer: a tree of groups under "Master" and named float parameters exposed from their volumes.
class AudioMixer {
public:
    /// volumes are kept in [k_minDb, k_maxDb] (dB); k_minDb is silence
    static constexpr float k_minDb = -80.0f;
    static constexpr float k_maxDb = 20.0f;

    AudioMixer(AudioSystem& system, std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return m_name; }
    AudioMixerGroup& master() { return *m_groups.front(); }
    /// adds a group under a parent (the master group when none)
    AudioMixerGroup& addGroup(std::string name, AudioMixerGroup* parent = nullptr);
    /// Exposes a group's volume under a parameter name ("MusicVolume"). A name already exposed
    /// moves to the new group.
    void exposeVolume(std::string parameter, AudioMixerGroup& group);

    /// Sets an exposed parameter (dB, kept in range); false, and nothing changes, for a name
    /// that is not exposed.
    bool setFloat(std::string_view parameter, float value);
    /// Reads an exposed parameter; false, leaving `out` as it was, for a name not exposed.
    bool getFloat(std::string_view parameter, float& out) const;

    /// Every group whose path holds the given path as whole names in a row: "Music" finds
    /// "Master/Music" and the groups below it, "Master" finds them all, "Master/Music" finds
    /// the same as "Music". In tree order (a group before its children, children in the order
    /// added). Empty when none matches.
    std::vector<AudioMixerGroup*> findMatchingGroups(std::string_view path) const;
    /// the group whose full path is exactly this, or nullptr
    AudioMixerGroup* findGroup(std::string_view path) const;

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    const Exposed* findExposed(std::string_view parameter) const;

    AudioSystem& m_system;
    std::string m_name;
    std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;  ///< master first, then in order added
    std::vector<Exposed> m_exposed;
};

// ---------------------------------------------------------------- backend

using VoiceId = uint32_t;

/// What a backend is told about a voice that starts.
struct VoiceStart {
    VoiceId id = 0;
    const AudioClip* clip = nullptr;
    std::string_view objectName;
    double gameTime = 0.0;  ///< s, when the voice began
    float gain = 1.0f;      ///< linear: source volume, mute, the mixer groups' and the master volume
    bool loop = false;
};

/// Where voices become sound. The window implements it with SDL2_mixer; the engine starts with
/// the recording backend.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// called by the AudioSystem when a voice begins to play its clip from the start
    virtual void startVoice(const VoiceStart& voice) = 0;
    /// called when a voice ends: stopped, finished or its source gone
    virtual void stopVoice(VoiceId id) = 0;
    /// called when a playing voice's gain changes (source volume, mute or a mixer volume)
    virtual void setVoiceGain(VoiceId id, float gain) = 0;
    /// called when the global audio pause is switched
    virtual void setPaused(bool paused) = 0;
};

/// One play, as the recording backend keeps it.
struct AudioPlayRecord {
    std::string object;
    std::string clip;
    double gameTime = 0.0;  ///< s
};

/// The silent backend: keeps every play (up to k_maxRecords, then only counts them).
class RecordingAudioBackend final : public AudioBackend {
public:
    static constexpr size_t k_maxRecords = 100000;

    void startVoice(const VoiceStart& voice) override;
    void stopVoice(VoiceId) override {}
    void setVoiceGain(VoiceId, float) override {}
    void setPaused(bool) override {}

    const std::vector<AudioPlayRecord>& plays() const { return m_plays; }
    /// plays of one clip, by name
    int count(std::string_view clip) const;
    /// plays past the record limit
    size_t dropped() const { return m_dropped; }
    void clear() {
        m_plays.clear();
        m_dropped = 0;
    }

private:
    std::vector<AudioPlayRecord> m_plays;
    size_t m_dropped = 0;
};

// ----------------------------------------------------------------- source

/// A sound player on a scene object. Deactivating it stops it; activating it plays its clip
/// when playOnAwake is set.
class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* k_className = "AudioSource";

    AudioSource() = default;
    explicit AudioSource(const AudioClip* clip) : clip(clip) {}
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override;

    // ---- settings ----
    const AudioClip* clip = nullptr;
    bool playOnAwake = true;  ///< play when the source becomes active
    bool loop = false;
    float volume = 1.0f;  ///< linear, 0 to 1

    bool mute() const { return m_mute; }
    void setMute(bool mute);
    void setVolume(float volume);
    /// the mixer group it plays through; nullptr plays straight to the output
    AudioMixerGroup* outputGroup() const { return m_output; }
    void setOutputGroup(AudioMixerGroup* group);

    // ---- playing ----
    /// plays the clip from its start; a source already playing starts over
    void play();
    /// plays from the start once the audio clock has moved on by `delay` (s)
    void playDelayed(float delay);
    /// plays a clip once beside whatever the source plays, at volume × scale; stop() ends it too
    void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void stop();
    /// true from play() until stop() or the end of a clip that does not loop (a delayed play
    /// counts as playing while it waits)
    bool isPlaying() const;
    /// position in the clip (s): 0 while a delayed play waits, wraps round for a looping clip
    float time() const;

    /// linear gain of the source's voices: volume, mute, the output group's chain and the
    /// audio system's master volume
    float gain() const;

    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem& system() const;
    void refreshGain();

    bool m_mute = false;
    AudioMixerGroup* m_output = nullptr;
    VoiceId m_voice = 0;   ///< the main voice, 0 when none
    double m_start = 0.0;  ///< audio clock (s) at which the main voice begins
    const AudioClip* m_playingClip = nullptr;
    bool m_playingLoop = false;
    AudioSystem* m_system = nullptr;
};

// ----------------------------------------------------------------- system

/// The engine's audio: clips and mixers by name, voices, the audio clock and the global pause.
class AudioSystem final : public Service, public Subsystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    /// makes a clip (or returns the one of that name, its length updated); the reference stays valid
    AudioClip& makeClip(std::string name, float length);
    AudioClip* findClip(std::string_view name) const;
    /// makes a mixer with its master group (or returns the one of that name)
    AudioMixer& makeMixer(std::string name);
    AudioMixer* findMixer(std::string_view name) const;

    /// the global pause: every voice holds its place and the audio clock stops
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    /// The master volume, linear 0 to 1, over every voice: 0 silences the game while its sounds
    /// go on playing (and ending) unheard; back above 0 they are heard again where they are.
    void setMasterVolume(float volume);
    float masterVolume() const { return m_masterVolume; }
    /// seconds of unscaled time that have passed outside the pause
    double clock() const;

    /// the backend voices go to; nullptr puts the recording backend back
    void setBackend(AudioBackend* backend);
    AudioBackend& backend() { return *m_backend; }
    RecordingAudioBackend& recorder() { return m_recorder; }
    /// voices started and not yet ended
    size_t voiceCount() const { return m_voices.size(); }

    /// called by the loop once per frame in the animation slot: delayed voices begin, voices
    /// whose clip has ended are let go
    void onAnimate(float dt) override;

    // ---- used by AudioSource and AudioMixer ----
    VoiceId startVoice(AudioSource& source, const AudioClip& clip, double start, bool loop, float volumeScale,
                       bool main);
    void stopVoicesOf(AudioSource& source);
    void stopVoice(VoiceId id);
    /// recomputes the gain of every voice (of one source only, when given) and tells the backend
    void refreshGains(const AudioSource* only = nullptr);

private:
    struct Voice {
        VoiceId id;
        AudioSource* source;
        const AudioClip* clip;
        double start;  ///< audio clock (s)
        float volumeScale;
        float gain;
        bool loop;
        bool begun;  ///< told to the backend (a delayed voice is not, until its start)
        bool main;   ///< the source's own play (not a one-shot)
    };
    void begin(Voice& v);
    bool ended(const Voice& v, double now) const;

    Engine& m_engine;
    RecordingAudioBackend m_recorder;
    AudioBackend* m_backend = &m_recorder;
    std::vector<std::unique_ptr<AudioClip>> m_clips;
    std::vector<std::unique_ptr<AudioMixer>> m_mixers;
    std::vector<Voice> m_voices;
    VoiceId m_lastVoice = 0;
    bool m_paused = false;
    float m_masterVolume = 1.0f;
    double m_pausedAt = 0.0;     ///< unscaled time (s) when the pause began
    double m_pausedTotal = 0.0;  ///< unscaled seconds spent in ended pauses
};

}  // namespace ju
