#include "runner/ui/powerup_icon.h"

#include "platform/field.h"
#include "platform/ui.h"
#include "runner/run/consumable.h"

namespace ju::runner {

void PowerupIcon::visitFields(FieldVisitor& v) {
    JU_FIELD(v, linkedConsumable);
    JU_FIELD(v, icon);
    JU_FIELD(v, slider);
}

void PowerupIcon::onStart() {
    if (linkedConsumable && icon) icon->sprite = linkedConsumable->icon;
}

void PowerupIcon::onFrame() {
    if (!linkedConsumable || !slider) return;
    // A power-up without a duration is over as soon as it starts.
    const float duration = linkedConsumable->duration;
    slider->setValue(duration > 0.0f ? 1.0f - linkedConsumable->timeActive() / duration : 0.0f);
}

}  // namespace ju::runner
