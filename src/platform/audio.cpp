/*
 * Turns play requests from sources into voices, times them, and tells a backend when each one
 * starts, changes gain or stops. Voices sit in one list and run on a clock that stands still while
 * paused. A voice whose start time has come begins at once; a delayed one waits for onAnimate,
 * which also drops finished voices. Gain is the product of source volume, master volume and the
 * mixer group chain, and the setters push changes to voices through refreshGains. Voices point at
 * their source, so they must be removed before it dies.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/field.h"
#include "platform/object.h"

namespace ju {

// ------------------------------------------------------------------ mixer

namespace {
// 0 dB gives 1 and -20 dB gives 0.1. At or below k_minDb the gain is exactly 0, so the bottom of
// the range is true silence.
float dbToGain(float db) { return db <= AudioMixer::k_minDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

/// true when `path` (names joined by '/') holds `wanted` as whole names in a row
bool holdsNamesInRow(std::string_view path, std::string_view wanted) {
    // An empty string would be found at any position, so it is ruled out first.
    if (wanted.empty()) return false;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t at = path.find(wanted, from);
        if (at == std::string_view::npos) return false;
        const size_t end = at + wanted.size();
        const bool startsName = at == 0 || path[at - 1] == '/';
        const bool endsName = end == path.size() || path[end] == '/';
        if (startsName && endsName) return true;
        // Looks again one character on, since a later hit may be a whole name. For "SFX" in
        // "Master/SFXLoud/SFX", the hit at 7 fails because "L" follows it, and the one at 15 ends
        // the path and matches.
        from = at + 1;
    }
    return false;
}
}  // namespace

float AudioMixerGroup::gain() const {
    float g = 1.0f;
    // Multiplying gains adds decibels: a group at -20 dB under a parent at -20 dB gives 0.1 * 0.1
    // = 0.01. One silent ancestor silences all groups below it.
    for (const AudioMixerGroup* group = this; group; group = group->m_parent) g *= dbToGain(group->m_volumeDb);
    return g;
}

AudioMixer::AudioMixer(AudioSystem& system, std::string name) : m_system(system), m_name(std::move(name)) {
    auto master = std::make_unique<AudioMixerGroup>();
    master->m_mixer = this;
    master->m_name = "Master";
    master->m_path = "Master";
    // The master must stay first in m_groups, because findMatchingGroups starts its walk from the
    // front.
    m_groups.push_back(std::move(master));
}

AudioMixerGroup& AudioMixer::addGroup(std::string name, AudioMixerGroup* parent) {
    if (!parent) parent = &master();
    auto group = std::make_unique<AudioMixerGroup>();
    group->m_mixer = this;
    // Builds the path before the name is moved from on the next line.
    group->m_path = parent->m_path + "/" + name;
    group->m_name = std::move(name);
    group->m_parent = parent;
    AudioMixerGroup& ref = *group;
    parent->m_children.push_back(&ref);
    // Moves only the pointer, so the returned reference and the parent's child pointer stay valid
    // as the list grows.
    m_groups.push_back(std::move(group));
    return ref;
}

// Exposing a name again redirects it to the new group, so a name never appears twice and
// findExposed can take the first match.
void AudioMixer::exposeVolume(std::string parameter, AudioMixerGroup& group) {
    for (Exposed& e : m_exposed)
        if (e.name == parameter) {
            e.group = &group;
            return;
        }
    m_exposed.push_back(Exposed{std::move(parameter), &group});
}

const AudioMixer::Exposed* AudioMixer::findExposed(std::string_view parameter) const {
    for (const Exposed& e : m_exposed)
        if (e.name == parameter) return &e;
    return nullptr;
}

bool AudioMixer::setFloat(std::string_view parameter, float value) {
    const Exposed* e = findExposed(parameter);
    if (!e) return false;
    // A NaN from a broken slider must not poison every voice under the group.
    if (std::isnan(value)) value = k_minDb;
    // The clamped value is what is stored, so getFloat may return something other than what was
    // passed in.
    e->group->m_volumeDb = std::clamp(value, k_minDb, k_maxDb);
    m_system.refreshGains();
    return true;
}

bool AudioMixer::getFloat(std::string_view parameter, float& out) const {
    const Exposed* e = findExposed(parameter);
    if (!e) return false;
    out = e->group->m_volumeDb;
    return true;
}

std::vector<AudioMixerGroup*> AudioMixer::findMatchingGroups(std::string_view path) const {
    std::vector<AudioMixerGroup*> found;
    auto walk = [&](auto&& self, AudioMixerGroup* g) -> void {
        // Matching on the whole path means descendants match too: "Music" finds "Master/Music" and
        // also "Master/Music/Drums". Parents come before their children.
        if (holdsNamesInRow(g->path(), path)) found.push_back(g);
        for (AudioMixerGroup* child : g->children()) self(self, child);
    };
    walk(walk, m_groups.front().get());
    return found;
}

// Needs the exact full path from "Master" on, unlike findMatchingGroups.
AudioMixerGroup* AudioMixer::findGroup(std::string_view path) const {
    for (const auto& g : m_groups)
        if (g->path() == path) return g.get();
    return nullptr;
}

// ---------------------------------------------------------------- backend

void RecordingAudioBackend::startVoice(const VoiceStart& voice) {
    // Once full, the earliest records stay and later plays are only counted as dropped, so count()
    // does not see them.
    if (m_plays.size() >= k_maxRecords) {
        ++m_dropped;
        return;
    }
    // room for every record at the first play, so that keeping plays never reallocates mid-run
    if (m_plays.capacity() == 0) m_plays.reserve(k_maxRecords);
    m_plays.push_back(
        AudioPlayRecord{std::string(voice.objectName), voice.clip ? voice.clip->name : std::string(), voice.gameTime});
}

int RecordingAudioBackend::count(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(m_plays.begin(), m_plays.end(), [&](const AudioPlayRecord& r) { return r.clip == clip; }));
}

// ----------------------------------------------------------------- source

// A copy (a template instance) takes the settings; it plays nothing until told or activated.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip(other.clip), playOnAwake(other.playOnAwake), loop(other.loop),
      volume(other.volume), m_mute(other.m_mute), m_output(other.m_output) {}

AudioSource::~AudioSource() {
    // Without a cached system the source never started a voice, so there is nothing to stop.
    if (m_system) m_system->stopVoicesOf(*this);
}

void AudioSource::visitFields(FieldVisitor& v) {
    JU_FIELD(v, playOnAwake);
    JU_FIELD(v, loop);
    JU_FIELD(v, volume);
    visit(v, "mute", m_mute);
}

AudioSystem& AudioSource::system() const {
    auto* self = const_cast<AudioSource*>(this);
    // Looked up on first use and then cached, also from const methods such as isPlaying.
    if (!self->m_system) self->m_system = &engine().service<AudioSystem>();
    return *self->m_system;
}

void AudioSource::setMute(bool mute) {
    m_mute = mute;
    refreshGain();
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    refreshGain();
}

void AudioSource::setOutputGroup(AudioMixerGroup* group) {
    m_output = group;
    refreshGain();
}

void AudioSource::refreshGain() {
    if (m_system) m_system->refreshGains(this);
}

float AudioSource::gain() const {
    if (m_mute) return 0.0f;
    // Clamped again because the field list can set the volume without going through setVolume.
    float g = std::clamp(volume, 0.0f, 1.0f);
    if (m_system) g *= m_system->masterVolume();
    return m_output ? g * m_output->gain() : g;
}

void AudioSource::play() { playDelayed(0.0f); }

void AudioSource::playDelayed(float delay) {
    if (!clip) {
        engine().log().warning("audio source has no clip to play", &object());
        return;
    }
    if (!isActive()) {
        engine().log().warning("audio source is inactive; \"" + clip->name + "\" does not play", &object());
        return;
    }
    AudioSystem& audio = system();
    // Replaces only the previous main voice; one-shots of this source play on.
    if (m_voice) audio.stopVoice(m_voice);
    // The start is a time on the audio clock, so a pause holds back a delayed sound too. A
    // negative delay counts as none.
    m_start = audio.clock() + static_cast<double>(std::max(delay, 0.0f));
    // Remembers what was started, so changing clip or loop later does not alter what isPlaying and
    // time report for the running sound.
    m_playingClip = clip;
    m_playingLoop = loop;
    m_voice = audio.startVoice(*this, *clip, m_start, loop, 1.0f, true);
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!isActive()) {
        engine().log().warning("audio source is inactive; \"" + oneShot.name + "\" does not play", &object());
        return;
    }
    AudioSystem& audio = system();
    // Not a main voice: one-shots can overlap, and isPlaying and time ignore them, but stop ends
    // them as well.
    audio.startVoice(*this, oneShot, audio.clock(), false, volumeScale, false);
}

void AudioSource::stop() {
    if (m_system) m_system->stopVoicesOf(*this);
}

bool AudioSource::isPlaying() const {
    if (!m_voice || !m_playingClip) return false;
    if (m_playingLoop) return true;
    // During a delay the difference is negative, so a sound still waiting to start counts as
    // playing.
    return system().clock() - m_start < static_cast<double>(m_playingClip->length);
}

float AudioSource::time() const {
    if (!m_voice || !m_playingClip) return 0.0f;
    const double at = system().clock() - m_start;
    const double length = static_cast<double>(m_playingClip->length);
    // Covers the delay before the start, and keeps a zero length away from fmod, which would give
    // NaN.
    if (at <= 0.0 || length <= 0.0) return 0.0f;
    // A looping 0.25 s clip, 0.6 s after its start, is at 0.1 s.
    if (m_playingLoop) return static_cast<float>(std::fmod(at, length));
    return static_cast<float>(std::min(at, length));
}

void AudioSource::onActivate() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDeactivate() { stop(); }

void AudioSource::onDestroy() { stop(); }

// ----------------------------------------------------------------- system

AudioSystem::AudioSystem(Engine& engine) : m_engine(engine) {
    m_voices.reserve(64);
    m_engine.addSubsystem(this);
}

AudioSystem::~AudioSystem() {
    // Sources outlive nothing here (scenes go first), but let the backend hear every voice end.
    for (const Voice& v : m_voices)
        if (v.begun) m_backend->stopVoice(v.id);
    m_engine.removeSubsystem(this);
}

AudioClip& AudioSystem::makeClip(std::string name, float length) {
    if (AudioClip* existing = findClip(name)) {
        // Updated in place, so sources and voices that point at the clip stay valid and see the
        // new length.
        existing->length = length;
        return *existing;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->length = length;
    m_clips.push_back(std::move(clip));
    return *m_clips.back();
}

AudioClip* AudioSystem::findClip(std::string_view name) const {
    for (const auto& c : m_clips)
        if (c->name == name) return c.get();
    return nullptr;
}

AudioMixer& AudioSystem::makeMixer(std::string name) {
    if (AudioMixer* existing = findMixer(name)) return *existing;
    m_mixers.push_back(std::make_unique<AudioMixer>(*this, std::move(name)));
    return *m_mixers.back();
}

AudioMixer* AudioSystem::findMixer(std::string_view name) const {
    for (const auto& m : m_mixers)
        if (m->name() == name) return m.get();
    return nullptr;
}

double AudioSystem::clock() const {
    const double now = m_paused ? m_pausedAt : m_engine.time().unscaledTime();
    // Paused at 10 and resumed at 14, the paused total is 4: the clock reads 10 throughout the
    // pause and 11 at unscaled time 15.
    return now - m_pausedTotal;
}

void AudioSystem::setPaused(bool paused) {
    // A second pause in a row would otherwise move m_pausedAt and make the clock jump ahead.
    if (paused == m_paused) return;
    if (paused)
        m_pausedAt = m_engine.time().unscaledTime();
    else
        m_pausedTotal += m_engine.time().unscaledTime() - m_pausedAt;
    m_paused = paused;
    m_backend->setPaused(paused);
}

void AudioSystem::setMasterVolume(float volume) {
    // NaN is tested first because clamp would let it through.
    volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (volume == m_masterVolume) return;
    m_masterVolume = volume;
    refreshGains();
}

void AudioSystem::setBackend(AudioBackend* backend) {
    // Null selects the built-in recorder, so there is a backend to call in either case.
    AudioBackend* next = backend ? backend : &m_recorder;
    if (next == m_backend) return;
    for (const Voice& v : m_voices)
        if (v.begun) m_backend->stopVoice(v.id);
    m_backend = next;
    m_backend->setPaused(m_paused);
    // The new backend picks up what is playing from the start of each clip.
    for (Voice& v : m_voices) v.begun = false;
    // Starts the due voices on the new backend now instead of at the next frame.
    onAnimate(0.0f);
}

void AudioSystem::begin(Voice& v) {
    // Set before the callbacks, so a pass they trigger does not begin this voice twice.
    v.begun = true;
    // Copies: a listener that plays another sound may move the voice list under `v`.
    const VoiceStart start{v.id, v.clip, v.source->object().name(), m_engine.time().time(), v.gain, v.loop};
    const Object& object = v.source->object();
    m_backend->startVoice(start);
    m_engine.observer().onAudioPlay(object, start.clip->name);
}

bool AudioSystem::ended(const Voice& v, double now) const {
    return !v.loop && now - v.start >= static_cast<double>(v.clip->length);
}

VoiceId AudioSystem::startVoice(AudioSource& source, const AudioClip& clip, double start, bool loop, float volumeScale,
                                bool main) {
    // Zero is kept to mean "no voice" in a source's m_voice.
    const VoiceId id = ++m_lastVoice;
    const float gain = source.gain() * std::max(volumeScale, 0.0f);
    // The scale is stored beside the gain so that refreshGains can work out the product again. The
    // clip is held by pointer and must outlive the voice.
    m_voices.push_back(Voice{id, &source, &clip, start, volumeScale, gain, loop, false, main});
    if (start <= clock()) begin(m_voices.back());
    // Returns the local id, since begin may have let a listener grow the list and move the voice.
    return id;
}

void AudioSystem::stopVoice(VoiceId id) {
    for (size_t i = 0; i < m_voices.size(); ++i)
        if (m_voices[i].id == id) {
            // A voice still waiting is unknown to the backend, so it is removed silently. An
            // unknown id does nothing.
            if (m_voices[i].begun) m_backend->stopVoice(id);
            // Cleared only if the source still refers to this voice, so a newer one is not
            // forgotten.
            if (m_voices[i].main && m_voices[i].source->m_voice == id) m_voices[i].source->m_voice = 0;
            m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void AudioSystem::stopVoicesOf(AudioSource& source) {
    for (const Voice& v : m_voices)
        if (v.source == &source && v.begun) m_backend->stopVoice(v.id);
    std::erase_if(m_voices, [&](const Voice& v) { return v.source == &source; });
    source.m_voice = 0;
}

// Null refreshes the voices of all sources.
void AudioSystem::refreshGains(const AudioSource* only) {
    for (Voice& v : m_voices) {
        if (only && v.source != only) continue;
        const float gain = v.source->gain() * std::max(v.volumeScale, 0.0f);
        if (gain == v.gain) continue;
        // Stored for waiting voices too, because begin hands this value to the backend.
        v.gain = gain;
        if (v.begun) m_backend->setVoiceGain(v.id, gain);
    }
}

void AudioSystem::onAnimate(float) {
    const double now = clock();
    // Index loop: a backend or observer may start a voice while told about another.
    for (size_t i = 0; i < m_voices.size(); ++i)
        if (!m_voices[i].begun && m_voices[i].start <= now) begin(m_voices[i]);
    // Compacts the list in one pass, keeping its order: when B of A, B, C has ended, C is copied
    // into slot 1 and the last slot is erased.
    size_t kept = 0;
    for (size_t i = 0; i < m_voices.size(); ++i) {
        Voice& v = m_voices[i];
        if (v.begun && ended(v, now)) {
            m_backend->stopVoice(v.id);
            if (v.main && v.source->m_voice == v.id) v.source->m_voice = 0;
            continue;
        }
        if (kept != i) m_voices[kept] = v;
        ++kept;
    }
    m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(kept), m_voices.end());
}

}  // namespace ju
