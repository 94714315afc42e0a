// The game's sounds are made by code: every clip the scenes name must come out audible, as long
// as the scene says, and the same on every start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/sound_synth.h"

namespace {

TEST(SoundSynth, EveryNamedClipIsAudibleAndAsLongAsItsScene) {
    const struct {
        const char* name;
        float length;
    } clips[] = {{"slam", 0.4f},  {"yell", 0.7f},        {"cheer", 1.2f}, {"groan", 1.0f}, {"jump_blip", 0.15f},
                 {"falling_whistle", 1.0f}, {"loading_tick", 0.05f}, {"unknown_clip", 0.3f}};
    for (const auto& c : clips) {
        ju::AudioClip clip;
        clip.name = c.name;
        clip.length = c.length;
        ju::render::synthesise(clip);
        EXPECT_EQ(clip.sampleRate, ju::render::k_synthRate) << c.name;
        EXPECT_EQ(clip.channels, 1);
        EXPECT_NEAR(static_cast<double>(clip.samples.size()) / clip.sampleRate, c.length, 1e-3) << c.name;
        int peak = 0;
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << c.name << " is nearly silent";
        EXPECT_LT(std::abs(static_cast<int>(clip.samples.back())), 2000) << c.name << " ends in a click";

        ju::AudioClip again = clip;
        ju::render::synthesise(again);
        EXPECT_EQ(again.samples, clip.samples) << c.name << " differs between starts";
    }
    EXPECT_TRUE(ju::render::hasRecipe("cheer"));
    EXPECT_FALSE(ju::render::hasRecipe("unknown_clip"));
}

}  // namespace
