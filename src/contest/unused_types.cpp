/*
 * Turns a pointer press on the component's object into loading "SomeLevel".
 */
#include "contest/unused_types.h"

#include "platform/engine.h"

namespace ju::contest {

void ExampleClass::OnMouseDown() { engine().loadScene("SomeLevel"); }

}  // namespace ju::contest
