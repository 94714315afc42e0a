#include "contest/unused_types.h"

#include "platform/engine.h"

void ExampleClass::OnMouseDown() { engine().loadScene("SomeLevel"); }
