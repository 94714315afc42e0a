/*
 * Turns its object a little each frame, through the transform that onStart stores before onFrame
 * uses it.
 */
#include "results/rotate_object.h"

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/transform.h"

namespace ju::results {

void RotateObject::visitFields(FieldVisitor& v) {
    JU_FIELD(v, tr);
    JU_FIELD(v, rotationSpeed);
    JU_FIELD(v, rotationAxis);
}

void RotateObject::onStart() { tr = &transform(); }

// The axis is not normalised, so its length scales the turn: 20 degrees/s over 0.5 s gives 10 on a
// unit axis.
void RotateObject::onFrame() { tr->rotate(rotationAxis * (rotationSpeed * engine().time().deltaTime())); }

}  // namespace ju::results
