/*
 * Picks the visitor hook for a field at compile time from its static type. Lists send each element
 * back through visit and records hand over to their own visitFields, so nested data unwinds to
 * plain values and references. What a hook writes lands in the field, either directly or through a
 * copy that is stored back afterwards.
 */
#pragma once
// Template part of field.h; include field.h instead.

#include "platform/component.h"

namespace ju {

template <class T>
RefSlot makeComponentRef(T*& ref) {
    static_assert(std::is_base_of_v<Component, T>);
    // The object passed to retarget is ignored: the caller must supply the matching component. One
    // that is not a T fails the dynamic_cast and clears the reference.
    return RefSlot{&ref,
                   [](void* s) -> Object* {
                       T* c = *static_cast<T**>(s);
                       return c ? &static_cast<Component*>(c)->object() : nullptr;
                   },
                   [](void* s) -> Component* { return *static_cast<T**>(s); },
                   [](void* s, Object*, Component* sameKindOn) {
                       *static_cast<T**>(s) = sameKindOn ? dynamic_cast<T*>(sameKindOn) : nullptr;
                   }};
}

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
/// A plain struct that lists its fields as a component does (a zone of a theme, a music stem).
template <class T>
concept FieldRecord = !std::is_base_of_v<Component, T> && requires(T & t, FieldVisitor& v) {
    t.visitFields(v);
};
}  // namespace detail

template <class T>
void visit(FieldVisitor& v, std::string_view name, T& value) {
    // Tested before the general pointer case, which would treat these two as component references.
    if constexpr (std::is_same_v<T, Object*> || std::is_same_v<T, Transform*>) {
        v.reference(name, makeRef(value));
    } else if constexpr (std::is_pointer_v<T>) {
        v.reference(name, makeComponentRef(value));
    } else if constexpr (detail::IsVector<T>::value) {
        // Resized before beginList so the announced size equals the number of elements visited:
        // with 2 held and 5 wanted, three value-initialised ones are added. Growing can move the
        // elements, which leaves any RefSlot taken from them earlier dangling.
        if (const size_t want = v.listSize(name, value.size()); want != value.size()) value.resize(want);
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
            // vector<bool> has no addressable elements: visit copies and write them back
            v.beginList(name, value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                bool b = value[i];
                v.field({}, b);
                value[i] = b;
            }
            v.endList();
        } else {
            v.beginList(name, value.size());
            for (auto& element : value) visit(v, {}, element);
            v.endList();
        }
    } else if constexpr (detail::FieldRecord<T>) {
        v.beginRecord(name);
        value.visitFields(v);
        v.endRecord();
    } else if constexpr (std::is_enum_v<T>) {
        // An enum cannot bind to the int32_t& hook, so a copy is visited and cast back.
        auto raw = static_cast<int32_t>(value);
        v.field(name, raw);
        value = static_cast<T>(raw);
    } else {
        v.field(name, value);
    }
}

}  // namespace ju
