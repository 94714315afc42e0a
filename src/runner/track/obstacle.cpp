/*
 * Hands the obstacles' shared field, the impact sound, to a visitor.
 */
#include "runner/track/obstacle.h"

#include "platform/field.h"

namespace ju::runner {

void Obstacle::visitFields(FieldVisitor& v) { visit(v, "impactedSound", impactedSound); }

}  // namespace ju::runner
