#include "runner/character/character_collider.h"

#include "platform/field.h"
#include "runner/character/character_input_controller.h"

namespace ju::runner {

void CharacterCollider::visitFields(FieldVisitor& v) { visit(v, "controller", controller); }

void CharacterCollider::onStart() {}

Vec3 CharacterCollider::colliderSize() const { return Vec3(0.0f); }

}  // namespace ju::runner
