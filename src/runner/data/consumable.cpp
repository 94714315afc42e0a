/*
 * Hands the fields shared by all power-up kinds to a visitor, each under a fixed name.
 */
#include "runner/data/consumable.h"

#include "platform/field.h"

namespace ju::runner {

void Consumable::visitFields(FieldVisitor& v) {
    visit(v, "duration", duration);
    visit(v, "icon", icon);
    visit(v, "activatedSound", activatedSound);
    visit(v, "canBeSpawned", canBeSpawned);
}

}  // namespace ju::runner
