/*
 * Turns its object through the transform pointer that onStart fills, so onStart must come before
 * onFrame; at 20 degrees/s, a 0.05 s frame turns it 1 degree.
 */
#include "results/rotate_object.h"

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/transform.h"

namespace ju::results {

void RotateObject::visitFields(FieldVisitor& v) {
    visit(v, "tr", tr);
    visit(v, "rotationSpeed", rotationSpeed);
    visit(v, "rotationAxis", rotationAxis);
}

void RotateObject::onStart() { tr = &transform(); }

void RotateObject::onFrame() { tr->rotate(rotationAxis * (rotationSpeed * engine().time().deltaTime())); }

}  // namespace ju::results
