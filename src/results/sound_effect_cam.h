#pragma once
// The groan of a fallen try. It sits on an object that first becomes active when the user's
// first fall is confirmed; it looks at the fall flag once, when it starts, and never again.

#include <cstdint>

#include "platform/component.h"

namespace ju {
class AudioSource;
}

namespace ju::results {

class SoundEffectCam : public ju::ComponentOf<SoundEffectCam> {
public:
    static constexpr const char* k_className = "SoundEffectCam";

    ju::AudioSource* sourceAwwSoundEffect = nullptr;
    int32_t PassingHitedSoundAwPass = 0;  ///< "FailedHittedForSoundsPass" as it was at the start

    void visitFields(ju::FieldVisitor& v) override;
    /// called once, on the first frame its object is active: groans when the last try fell
    void onStart() override;
};

}  // namespace ju::results
