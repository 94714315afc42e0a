#pragma once
// Field reflection: every component lists its fields once, in declaration order, through
// visitFields(FieldVisitor&). The scenario dump, the window's inspector and template copying
// all read components through this one list.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"

namespace ju {

class Object;
class Component;
class Transform;

/// A reference field seen from outside: which object it points at, and a way to repoint it.
/// References name objects; a component or transform reference names its object and keeps
/// the component's type so it can be found again on a copy.
struct RefSlot {
    void* slot;
    /// object the reference points at, or nullptr
    Object* (*target)(void* slot);
    /// the referenced component (nullptr for object and transform references)
    Component* (*component)(void* slot);
    /// repoints the reference at the same kind of thing on another object (nullptr clears it)
    void (*retarget)(void* slot, Object* object, Component* sameKindOn);
};

/// Every hook does nothing by default: a visitor overrides the kinds of field it reads.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(std::string_view /*name*/, bool& /*value*/) {}
    virtual void field(std::string_view /*name*/, int32_t& /*value*/) {}
    virtual void field(std::string_view /*name*/, float& /*value*/) {}
    virtual void field(std::string_view /*name*/, std::string& /*value*/) {}
    virtual void field(std::string_view /*name*/, Vec3& /*value*/) {}
    virtual void field(std::string_view /*name*/, Vec4& /*value*/) {}
    virtual void reference(std::string_view /*name*/, const RefSlot& /*ref*/) {}
    /// a list follows: `size` unnamed fields or references, then endList()
    virtual void beginList(std::string_view /*name*/, size_t /*size*/) {}
    virtual void endList() {}
    /// Asked before a list is visited: the size it should have (a reader of content resizes the
    /// list to what the content holds); the default keeps the current size.
    virtual size_t listSize(std::string_view /*name*/, size_t current) { return current; }
    /// a record follows (a plain struct with its own visitFields): its named fields, then endRecord()
    virtual void beginRecord(std::string_view /*name*/) {}
    virtual void endRecord() {}
};

RefSlot makeRef(Object*& ref);
RefSlot makeRef(Transform*& ref);

/// A reference to a component of type T (which derives from Component).
template <class T>
RefSlot makeComponentRef(T*& ref);

/// The one entry point components use: visit(v, "name", field) for values, references and lists.
template <class T>
void visit(FieldVisitor& v, std::string_view name, T& value);

/// A member visited under its own identifier, written once: JU_FIELD(v, speed) is
/// visit(v, "speed", speed). Fields whose stored name differs from the member (`m_color` saved
/// as "color") call visit() with the name.
#define JU_FIELD(visitor, member) ::ju::visit(visitor, #member, member)

}  // namespace ju

#include "platform/field_impl.h"
