/*
 * Reads a stored flag once at start and plays a sound only when it is exactly 1.
 */
#include "results/sound_effect_cam.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/field.h"

namespace ju::results {

void SoundEffectCam::visitFields(FieldVisitor& v) {
    JU_FIELD(v, sourceAwwSoundEffect);
    JU_FIELD(v, PassingHitedSoundAwPass);
}

void SoundEffectCam::onStart() {
    // Replaces whatever the field held before; the stored flag itself is not cleared here.
    PassingHitedSoundAwPass = engine().prefs().getInt("FailedHittedForSoundsPass");
    if (PassingHitedSoundAwPass == 1) sourceAwwSoundEffect->play();
}

}  // namespace ju::results
