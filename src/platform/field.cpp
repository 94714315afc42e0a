/*
 * Builds the type-erased slots through which a visitor reads or repoints an object or transform
 * pointer; each slot holds the address of the pointer itself, so it must not outlive that
 * variable.
 */
#include "platform/field.h"

#include "platform/object.h"

namespace ju {

RefSlot makeRef(Object*& ref) {
    return RefSlot{&ref, [](void* s) -> Object* { return *static_cast<Object**>(s); },
                   [](void*) -> Component* { return nullptr; },
                   [](void* s, Object* o, Component*) { *static_cast<Object**>(s) = o; }};
}

RefSlot makeRef(Transform*& ref) {
    return RefSlot{
        &ref,
        [](void* s) -> Object* {
            // A null transform reads as no object, matching how retargeting to nullptr clears it.
            Transform* t = *static_cast<Transform**>(s);
            return t ? &t->object() : nullptr;
        },
        [](void*) -> Component* { return nullptr; },
        [](void* s, Object* o, Component*) { *static_cast<Transform**>(s) = o ? &o->transform() : nullptr; }};
}

}  // namespace ju
