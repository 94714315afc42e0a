#pragma once
// The game's sounds, made by code when the window starts: nothing is loaded from files. Each clip
// the scenes name gets its own recipe; a name without one gets a short soft tone, so no play is
// ever silent by accident.

#include <string_view>

#include "platform/audio.h"

namespace ju::render {

inline constexpr int k_synthRate = 44100;  ///< samples per second, mono

/// true for the clip names that have a recipe of their own
bool hasRecipe(std::string_view clipName);
/// Fills the clip's samples (mono, k_synthRate) for its name and length; a clip of length 0 gets
/// its recipe's natural length.
void synthesise(AudioClip& clip);

}  // namespace ju::render
