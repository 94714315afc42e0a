// The game's sounds are made by code: every clip the scenes name must come out audible, as long
// as the scene says, and the same on every start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/sound_synth.h"

namespace {

// The last entry has no recipe of its own, so the same checks also cover a name the synthesiser
// does not know: it must still give an audible clip of the length asked for.
TEST(SoundSynth, EveryNamedClipIsAudibleAndAsLongAsItsScene) {
    const struct {
        const char* name;
        float length;
    } clips[] = {{"slam", 0.4f},          {"yell", 0.7f},        {"cheer", 1.2f},
                 {"groan", 1.0f},         {"jump_blip", 0.15f},  {"falling_whistle", 1.0f},
                 {"loading_tick", 0.05f}, {"unknown_clip", 0.3f}};
    for (const auto& c : clips) {
        // Only the name and length go in; the rate, channel count and samples checked below are
        // read after synthesise has run.
        ju::AudioClip clip;
        clip.name = c.name;
        clip.length = c.length;
        ju::render::synthesise(clip);
        EXPECT_EQ(clip.sampleRate, ju::render::k_synthRate) << c.name;
        EXPECT_EQ(clip.channels, 1);
        // With one channel, samples divided by rate is the length in seconds; the 1 ms tolerance
        // leaves room for rounding to whole samples.
        EXPECT_NEAR(static_cast<double>(clip.samples.size()) / clip.sampleRate, c.length, 1e-3) << c.name;
        int peak = 0;
        // The peak is kept as an int because a sample of -32768 has the magnitude 32768, which
        // int16_t cannot hold.
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << c.name << " is nearly silent";
        EXPECT_LT(std::abs(static_cast<int>(clip.samples.back())), 2000) << c.name << " ends in a click";

        // The copy already holds samples, so equality shows that a second call replaces them with
        // the same ones; appending would double the count.
        ju::AudioClip again = clip;
        ju::render::synthesise(again);
        EXPECT_EQ(again.samples, clip.samples) << c.name << " differs between starts";
    }
    // The loop passes for known and unknown names alike, so only this pair tells a matched name
    // from the fallback.
    EXPECT_TRUE(ju::render::hasRecipe("cheer"));
    EXPECT_FALSE(ju::render::hasRecipe("unknown_clip"));
}

TEST(SoundSynth, TheRunnersSoundsAreFoundByWhatTheyAreAndSoundApart) {
    // names as the runner's bundles and scenes give them
    const char* const names[] = {"coin_pickup", "premium_pickup", "powerup_magnet",     "barrier_hit",
                                 "slide",       "countdown_beep", "tom_death",          "rat_squeak",
                                 "car_engine",  "tom_jump",       "runner_use_powerup", "runner_start_countdown"};
    std::vector<ju::AudioClip> clips;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ju::render::hasRecipe(name));
        ju::AudioClip clip;
        clip.name = name;
        ju::render::synthesise(clip);
        int peak = 0;
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "nearly silent";
        EXPECT_LT(std::abs(static_cast<int>(clip.samples.back())), 2000) << "ends in a click";
        for (const auto& other : clips) EXPECT_NE(other.samples, clip.samples) << "sounds like " << other.name;
        clips.push_back(std::move(clip));
    }
}

TEST(SoundSynth, TheRunsCountdownBeepsOnEachNumberAndHigherOnTheStart) {
    // The clip starts half a second into the countdown, whose numbers change every 2/3 s: the
    // beeps fall at 1/6 s and every 2/3 s after, the start's at 17/6 s; silence between them.
    ju::AudioClip clip;
    clip.name = "runner_start_countdown";
    clip.length = 3.8f;
    ju::render::synthesise(clip);
    auto loudest = [&clip](double from, double to) {
        int peak = 0;
        // the quiet before the first beep would start before the clip: it starts at the clip
        for (size_t i = static_cast<size_t>(std::max(0.0, from) * clip.sampleRate);
             i < static_cast<size_t>(to * clip.sampleRate); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
        return peak;
    };
    for (const double beep : {1.0 / 6.0, 5.0 / 6.0, 1.5, 13.0 / 6.0, 17.0 / 6.0}) {
        SCOPED_TRACE(beep);
        EXPECT_GT(loudest(beep, beep + 0.08), 5000) << "no beep";
        EXPECT_LT(loudest(beep - 0.25, beep - 0.02), 100) << "not quiet before it";
    }
    EXPECT_LT(loudest(3.3, 3.8), 100) << "sound left where the countdown object goes off";
}

TEST(SoundSynth, MusicStemsAreLoopsOfTheirLengthThatMeetWithoutAClick) {
    // a set of stems plays together: drums, bass, lead, and the menu's pad
    std::vector<ju::AudioClip> stems;
    for (const char* name : {"run_stem_0", "run_stem_1", "run_stem_2", "menu_theme"}) {
        SCOPED_TRACE(name);
        ju::AudioClip clip;
        clip.name = name;
        clip.length = 8.0f;
        ju::render::synthesise(clip);
        // An ASSERT, since the seam check below reads the first and last samples and needs a clip
        // that is not empty.
        ASSERT_EQ(clip.samples.size(), static_cast<size_t>(8 * ju::render::k_synthRate));
        int peak = 0;
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 2000) << "nearly silent";
        // the loop's seam: the last sample leads back into the first
        EXPECT_LT(std::abs(clip.samples.back() - clip.samples.front()), 600);
        for (const auto& other : stems) EXPECT_NE(other.samples, clip.samples) << "the same part as " << other.name;
        stems.push_back(std::move(clip));
    }
}

}  // namespace
