/*
 * Plays clips through a headless engine and checks voices, gains and reported plays against
 * simulated time. The tests share a fixture that loads one speaker; they call the source or the
 * audio system, advance the world by known amounts of time and read the result. Without a backend,
 * plays land in the system's recorder; with the spy attached, the calls go to the spy and the
 * recorder stays empty. Spies and observers are locals declared after the fixture, so they die
 * before it and must be detached at the end of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "headless_world.h"
#include "platform/audio.h"

namespace ju::test {
namespace {

struct PlayObserver : EngineObserver {
    std::vector<std::string> plays;  // "object:clip"
    void onAudioPlay(const Object& o, std::string_view clip) override {
        plays.push_back(o.name() + ":" + std::string(clip));
    }
};

/// A backend that writes down what it is told, as the window's SDL backend would hear it.
struct SpyBackend : AudioBackend {
    std::vector<std::string> calls;
    // Starts at a value that no check expects, so a gain test cannot pass before the backend has
    // been told one.
    float lastGain = -1.0f;
    void startVoice(const VoiceStart& v) override {
        calls.push_back("start " + v.clip->name);
        lastGain = v.gain;
    }
    void stopVoice(VoiceId) override { calls.push_back("stop"); }
    void setVoiceGain(VoiceId, float gain) override {
        calls.push_back("gain");
        lastGain = gain;
    }
    void setPaused(bool paused) override { calls.push_back(paused ? "pause" : "unpause"); }
};

/// One speaker with a half-second slam and a looping music clip; nothing plays on activation.
struct SpeakerFixture {
    // Declared first because the references below are initialised from its engine, and members are
    // built in declaration order.
    HeadlessWorld world;
    AudioSystem& audio = world.engine.service<AudioSystem>();
    AudioClip& slam = audio.makeClip("Slam", 0.5f);
    AudioClip& music = audio.makeClip("Music", 2.0f);
    AudioSource* source = nullptr;

    SpeakerFixture() {
        world.load("S", [&](Scene& s) {
            source = &s.createObject("Speaker").addComponent<AudioSource>(&slam);
            source->playOnAwake = false;
        });
        // The first frame runs at time 0, so later simulate() calls count from zero: after
        // simulate(1.0) a play is stamped 1.0.
        world.step();
    }
};

TEST(AudioSource, PlayIsRecordedReportedAndEndsAfterTheClip) {
    SpeakerFixture f;
    PlayObserver observer;
    f.world.engine.setObserver(&observer);
    f.world.simulate(1.0);

    f.source->play();
    EXPECT_TRUE(f.source->isPlaying());
    ASSERT_EQ(f.audio.recorder().plays().size(), 1u);
    EXPECT_EQ(f.audio.recorder().plays()[0].object, "Speaker");
    EXPECT_EQ(f.audio.recorder().plays()[0].clip, "Slam");
    EXPECT_DOUBLE_EQ(f.audio.recorder().plays()[0].gameTime, 1.0);
    EXPECT_EQ(observer.plays, (std::vector<std::string>{"Speaker:Slam"}));

    f.world.simulate(0.3);
    EXPECT_NEAR(f.source->time(), 0.3f, 1e-4);
    f.source->play();  // a source already playing starts over
    EXPECT_EQ(f.source->time(), 0.0f);
    // The restart counts as a second play but takes over from the first voice, so two plays leave
    // one voice.
    EXPECT_EQ(f.audio.recorder().count("Slam"), 2);
    EXPECT_EQ(f.audio.voiceCount(), 1u);

    // Counted from the restart, 0.45 s is short of the 0.5 s clip; without the rewind the sound
    // would have ended after another 0.2 s.
    f.world.simulate(0.45);
    EXPECT_TRUE(f.source->isPlaying());
    f.world.simulate(0.05);  // 0.5 s after the restart
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(f.audio.voiceCount(), 0u);
    f.world.engine.setObserver(nullptr);
}

TEST(AudioSource, LoopsUntilStoppedAndFollowsItsObject) {
    SpeakerFixture f;
    f.source->clip = &f.music;
    f.source->loop = true;
    f.source->play();
    f.world.simulate(5.0);
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_NEAR(f.source->time(), 1.0f, 1e-3);  // 5 s into a 2 s loop
    f.source->stop();
    EXPECT_FALSE(f.source->isPlaying());

    // playOnAwake plays on every activation; deactivation stops the sound.
    f.source->playOnAwake = true;
    f.source->object().setActive(false);
    f.source->object().setActive(true);
    EXPECT_TRUE(f.source->isPlaying());
    f.source->object().setActive(false);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(f.audio.voiceCount(), 0u);

    LogCapture log(f.world.engine.log());
    f.source->play();  // an inactive source stays silent
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(log.count(LogLevel::Warning, "inactive"), 1);
    EXPECT_EQ(f.audio.recorder().count("Music"), 2);
}

TEST(AudioSource, GlobalPauseHoldsSoundsWhileTimeScaleDoesNot) {
    SpeakerFixture f;
    f.source->play();
    f.world.simulate(0.2);
    f.audio.setPaused(true);
    f.world.simulate(2.0);
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_NEAR(f.source->time(), 0.2f, 1e-4);
    f.audio.setPaused(false);
    // 0.2 s before the pause plus 0.31 s after it is 0.51 s, just past the end of the 0.5 s clip.
    f.world.simulate(0.31);
    EXPECT_FALSE(f.source->isPlaying());

    // Sounds run on unscaled time: the runner's pause stops the game, the audio pause the sound.
    f.source->play();
    f.world.engine.time().setTimeScale(0.0f);
    // At 1/60 s a frame, 31 frames last about 0.517 s, enough to finish the clip though game time
    // stands still.
    f.world.engine.runFrames(31);
    EXPECT_FALSE(f.source->isPlaying());
    f.world.engine.time().setTimeScale(1.0f);
}

TEST(AudioSource, DelayedPlayBeginsLaterAndOneShotsStopWithTheSource) {
    SpeakerFixture f;
    f.source->playDelayed(0.5f);
    // A waiting source already counts as playing, while the recorder hears of the play when the
    // delay is over.
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_TRUE(f.audio.recorder().plays().empty());
    f.world.simulate(0.5);
    ASSERT_EQ(f.audio.recorder().plays().size(), 1u);
    EXPECT_DOUBLE_EQ(f.audio.recorder().plays()[0].gameTime, 0.5);
    EXPECT_EQ(f.source->time(), 0.0f);

    f.source->playOneShot(f.music);
    EXPECT_EQ(f.audio.recorder().count("Music"), 1);
    // The delayed slam and the one-shot sound together; the one-shot does not replace the source's
    // own voice.
    EXPECT_EQ(f.audio.voiceCount(), 2u);
    f.source->stop();
    EXPECT_EQ(f.audio.voiceCount(), 0u);
}

TEST(AudioSystem, TheMasterVolumeSilencesEveryVoiceWhileTheSoundsGoOn) {
    SpeakerFixture f;
    SpyBackend spy;
    f.audio.setBackend(&spy);
    f.source->setVolume(0.5f);
    f.source->play();
    EXPECT_EQ(spy.lastGain, 0.5f);
    f.audio.setMasterVolume(0.0f);
    EXPECT_EQ(spy.lastGain, 0.0f);  // the voice already playing goes quiet
    f.world.simulate(0.6);
    EXPECT_FALSE(f.source->isPlaying());  // and ends on time, unheard
    f.source->play();
    EXPECT_EQ(spy.lastGain, 0.0f);  // a new one starts quiet
    f.audio.setMasterVolume(1.0f);
    EXPECT_EQ(spy.lastGain, 0.5f);  // and is heard again where it is
    EXPECT_TRUE(f.source->isPlaying());
    // Pairs of input and expected volume: values out of range are clamped to between 0 and 1, and
    // NaN becomes 0.
    const float values[][2] = {{-1.0f, 0.0f}, {2.0f, 1.0f}, {std::nanf(""), 0.0f}, {0.25f, 0.25f}};
    for (const auto& v : values) {
        f.audio.setMasterVolume(v[0]);
        EXPECT_EQ(f.audio.masterVolume(), v[1]) << v[0];
    }
    f.audio.setBackend(nullptr);
}

TEST(AudioMixer, ExposedVolumesGroupsAndTheBackendAgree) {
    SpeakerFixture f;
    SpyBackend spy;
    f.audio.setBackend(&spy);
    AudioMixer& mixer = f.audio.makeMixer("Mixer");
    AudioMixerGroup& music = mixer.addGroup("Music");
    AudioMixerGroup& stems = mixer.addGroup("Stems", &music);
    AudioMixerGroup& sfx = mixer.addGroup("MasterSFX");
    mixer.exposeVolume("MasterVolume", mixer.master());
    mixer.exposeVolume("MusicVolume", music);
    mixer.exposeVolume("MasterSFXVolume", sfx);

    // An arbitrary start value shows that the 0 dB read below was written by getFloat.
    float value = 123.0f;
    EXPECT_TRUE(mixer.getFloat("MusicVolume", value));
    EXPECT_EQ(value, 0.0f);
    // No voice is live yet, so these changes send no gain call to the spy.
    EXPECT_TRUE(mixer.setFloat("MusicVolume", -40.0f));
    EXPECT_TRUE(mixer.getFloat("MusicVolume", value));
    EXPECT_EQ(value, -40.0f);
    EXPECT_TRUE(mixer.setFloat("MasterSFXVolume", -200.0f));  // kept at silence
    EXPECT_TRUE(mixer.getFloat("MasterSFXVolume", value));
    EXPECT_EQ(value, AudioMixer::k_minDb);
    value = 7.0f;
    EXPECT_FALSE(mixer.setFloat("Nope", -10.0f));
    EXPECT_FALSE(mixer.getFloat("Nope", value));
    EXPECT_EQ(value, 7.0f);

    auto paths = [](const std::vector<AudioMixerGroup*>& groups) {
        std::vector<std::string> out;
        for (const AudioMixerGroup* g : groups) out.push_back(g->path());
        return out;
    };
    using Paths = std::vector<std::string>;
    EXPECT_EQ(paths(mixer.findMatchingGroups("Music")), (Paths{"Master/Music", "Master/Music/Stems"}));
    EXPECT_EQ(paths(mixer.findMatchingGroups("Master/Music/Stems")), (Paths{"Master/Music/Stems"}));
    // The four paths all begin with the master: the master itself, Music, Stems and MasterSFX.
    EXPECT_EQ(paths(mixer.findMatchingGroups("Master")).size(), 4u);
    EXPECT_TRUE(mixer.findMatchingGroups("usic").empty());  // names match whole
    EXPECT_TRUE(mixer.findMatchingGroups("Voices").empty());

    // Source volume times every group's volume up to the master, told to the backend as it changes.
    f.source->setVolume(0.5f);
    f.source->setOutputGroup(&stems);
    f.source->play();
    // -40 dB is 10^(-40/20) = 0.01, and the other groups in the chain stay at 0 dB, a factor of 1,
    // so 0.5 becomes 0.005.
    EXPECT_NEAR(spy.lastGain, 0.5f * 0.01f, 1e-6);  // -40 dB on "Music"
    // -20 dB is a factor of 0.1, so the live voice goes to 0.05 without a restart.
    mixer.setFloat("MusicVolume", -20.0f);
    EXPECT_NEAR(spy.lastGain, 0.05f, 1e-6);
    f.source->setMute(true);
    EXPECT_EQ(spy.lastGain, 0.0f);
    f.audio.setPaused(true);
    // Longer than the clip, so a voice that was not held would send its stop before the unpause.
    f.world.simulate(0.6);
    f.audio.setPaused(false);
    f.world.simulate(0.6);
    // The first unpause comes before any play, the two gains are the mixer change and the mute,
    // and the stop is sent when the clip runs out by itself.
    EXPECT_EQ(spy.calls,
              (std::vector<std::string>{"unpause", "start Slam", "gain", "gain", "pause", "unpause", "stop"}));
    EXPECT_TRUE(f.audio.recorder().plays().empty());  // the window's backend took over
    f.audio.setBackend(nullptr);
}

}  // namespace
}  // namespace ju::test
