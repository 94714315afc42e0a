/*
 * Walks the objects and components of a built scene and reports wiring that leads nowhere, as a
 * list of findings that is empty when all is well. One check matches the operations named by key
 * tables against the buttons' bindings. The other sends a field visitor through each component,
 * which builds a full name for every field and keeps those of null references; a list of
 * exceptions then filters them. Findings come out in the scene's own object and component order,
 * which tests comparing whole lists rely on.
 */
#include "scene_checks.h"

#include <ostream>

#include "platform/component.h"
#include "platform/field.h"
#include "platform/key_map.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace ju::test {

std::vector<SceneFinding> unboundKeyOperations(const Scene& scene) {
    // Searches the whole scene for each operation, whether or not an object is active, so a button
    // on a hidden page counts as bound.
    auto bound = [&](const std::string& operation) {
        for (const auto& o : scene.objects())
            if (const Button* b = o->getComponent<Button>(); b && b->boundTo(operation)) return true;
        return false;
    };
    // An operation that two keys name without a button gives two findings, one under each key.
    std::vector<SceneFinding> out;
    for (const auto& o : scene.objects())
        for (const auto& c : o->components())
            if (const auto* keys = dynamic_cast<const KeyMap*>(c.get()))
                for (const KeyMap::Binding& b : keys->bindings())
                    for (const std::string& operation : b.operations)
                        if (!bound(operation))
                            out.push_back({scene.name(), o->name(), controlKeyName(b.key),
                                           "no button of the scene is bound to \"" + operation + "\""});
    return out;
}

namespace {

/// Names every reference a component lists that points at nothing.
class UnsetReferences final : public FieldVisitor {
public:
    // The name is built before the target is tested, since building it advances the list index.
    // For {&b, nullptr, &a} the set first entry takes [0], so the null one is reported as [1].
    void reference(std::string_view name, const RefSlot& ref) override {
        std::string field = path(name);
        if (!ref.target(ref.slot)) unset.push_back(std::move(field));
    }
    // path(name) runs while the enclosing scope is still on top, so a list inside a list takes its
    // parent's next index before its own count starts at 0.
    void beginList(std::string_view name, size_t) override { m_scopes.push_back({path(name), 0, true}); }
    void endList() override { m_scopes.pop_back(); }
    void beginRecord(std::string_view name) override { m_scopes.push_back({path(name), 0, false}); }
    void endRecord() override { m_scopes.pop_back(); }
    // values in a list take its next index too
    void field(std::string_view name, bool&) override { path(name); }
    void field(std::string_view name, int32_t&) override { path(name); }
    void field(std::string_view name, float&) override { path(name); }
    void field(std::string_view name, std::string&) override { path(name); }
    void field(std::string_view name, Vec3&) override { path(name); }
    void field(std::string_view name, Vec4&) override { path(name); }

    std::vector<std::string> unset;

private:
    struct Scope {
        std::string path;
        // Index of the next element; it moves only when `list` is true.
        size_t next;
        bool list;
    };
    /// the full name of the next field: "list[2]" inside a list, "record.field" inside a record
    std::string path(std::string_view name) {
        if (m_scopes.empty()) return std::string(name);
        Scope& s = m_scopes.back();
        // Elements are told apart by position alone, so the name passed in is ignored here.
        if (s.list) return s.path + "[" + std::to_string(s.next++) + "]";
        return s.path + "." + std::string(name);
    }
    // Open lists and records, innermost last. Each begin call needs its matching end, or later
    // fields get the wrong prefix.
    std::vector<Scope> m_scopes;
};

}  // namespace

std::vector<SceneFinding> unsetReferences(const Scene& scene, const std::vector<LeftUnset>& leftUnset,
                                          std::vector<bool>* used) {
    // The first matching entry wins and is the only one marked, so a narrower entry placed after a
    // "*" one that covers the same field stays unused.
    auto excused = [&](const Object& o, std::string_view component, const std::string& field) {
        for (size_t i = 0; i < leftUnset.size(); ++i) {
            const LeftUnset& l = leftUnset[i];
            if ((l.scene == "*" || l.scene == scene.name()) && (l.object == "*" || l.object == o.name()) &&
                l.component == component && l.field == field) {
                // The size test keeps a `used` shorter than the list from being written past its
                // end.
                if (used && i < used->size()) (*used)[i] = true;
                return true;
            }
        }
        return false;
    };
    std::vector<SceneFinding> out;
    for (const auto& o : scene.objects())
        for (const auto& c : o->components()) {
            // A fresh visitor for each component, so neither unset names nor open scopes carry
            // over to the next.
            UnsetReferences visitor;
            c->visitFields(visitor);
            for (const std::string& field : visitor.unset)
                if (!excused(*o, c->className(), field))
                    out.push_back(
                        {scene.name(), o->name(), std::string(c->className()) + "." + field, "points at nothing"});
        }
    return out;
}

// gtest finds this by argument-dependent lookup, which is why it sits in the namespace of
// SceneFinding.
void PrintTo(const SceneFinding& f, std::ostream* out) { *out << describe({f}); }

std::string describe(const std::vector<SceneFinding>& findings) {
    std::string text;
    for (const SceneFinding& f : findings) text += f.scene + " / " + f.object + " / " + f.field + ": " + f.what + "\n";
    return text;
}

}  // namespace ju::test
