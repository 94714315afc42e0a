/*
 * Looks up the box collider on its own object at start and keeps the pointer for collider() to
 * hand out.
 */
#include "runner/character/character_collider.h"

#include "platform/field.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "runner/character/character_input_controller.h"

namespace ju::runner {

// m_Collider is not visited: onStart alone fills it.
void CharacterCollider::visitFields(FieldVisitor& v) { visit(v, "controller", controller); }

void CharacterCollider::onStart() { m_Collider = object().getComponent<BoxCollider>(); }

}  // namespace ju::runner
