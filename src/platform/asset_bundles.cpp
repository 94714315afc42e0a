/*
 * Turns JSON bundle files into dormant template objects and hands them out through operations that
 * finish in a later frame. initialize() and loadAssetAsync() queue a Request; onInput() completes
 * those from earlier frames, reading the manifest or going through loadBundle(), which keeps each
 * bundle's outcome, good or refused, in m_bundles. Build makes one bundle's templates: object
 * tree, then components, then their settings through ContentReader, then the registered checks.
 * The first fault refuses the whole bundle. Component types, behaviours and animator parameters
 * are looked up during a build, so they must be registered before a bundle using them is loaded.
 */
#include "platform/asset_bundles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/field.h"
#include "platform/fileio.h"
#include "platform/json_read.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/view.h"

namespace ju {

using nlohmann::json;

// One queued call. Exactly one of `init` and `load` is set, and complete() tells the two kinds
// apart by testing `init`. The caller holds the same operation through its own shared_ptr, so
// dropping it early does no harm.
struct AssetBundleManager::Request {
    int64_t frame = 0;  ///< the frame it was made in; completed in a later one
    std::string bundleName;
    std::string assetName;
    std::shared_ptr<AssetBundleInitOperation> init;
    std::shared_ptr<AssetLoadOperation> load;
};

// The remembered outcome of one bundle, including a refusal: `ok` stays false and `error` then
// answers later requests. The map holds plain pointers to template roots, which live in the scene
// system and are destroyed by hand when a build fails.
struct AssetBundleManager::Bundle {
    bool ok = false;
    std::string error;
    std::map<std::string, Object*, std::less<>> assets;
};

namespace {

/// "a/b/c" of an object inside its template
std::string objectPath(const Object& object) {
    // Walks up through the parents and puts each name in front, so the template's root comes
    // first: for Hand under Arm under Runner the text grows "Hand", "Arm/Hand", "Runner/Arm/Hand".
    std::string path = object.name();
    for (const Object* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

/// a number a float can hold: 1e300 would come out infinite
bool isFloat(const json& j) {
    // The comparison is made in double, before any narrowing, so a value too large for a float is
    // still seen at its real size.
    return j.is_number() && std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

/// a whole number an int32_t can hold: 1e30 or 3000000000 would wrap
bool isInt32(const json& j) {
    // Unsigned values are tested on their own first. Read as int64_t, 18446744073709551615 would
    // turn into -1 and pass the range test below. A number written with a fraction, such as 3.0,
    // is not an integer to the JSON library and is refused.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    return j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
}

/// a time or a speed content may give: finite, from `low` (or above it) to `high`
bool within(const json& j, double low, double high, bool lowIncluded = true) {
    // `lowIncluded` decides whether the lower bound itself passes: with a low of 0, a clip length
    // of 0 is accepted by readClip(), while a state speed of 0 is refused by readController().
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    return std::isfinite(v) && (lowIncluded ? v >= low : v > low) && v <= high;
}

// The count must match exactly, so after a true result the caller can index elements 0 to count -
// 1 and read each as a float without another test.
bool numbers(const json& j, size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (const auto& e : j)
        if (!isFloat(e)) return false;
    return true;
}

// Precondition: numbers(j, 3) has returned true; nothing is tested here.
Vec3 vec3(const json& j) { return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()); }

}  // namespace

/// One bundle being built: its JSON, the templates made so far, and the refusal if any.
struct AssetBundleManager::Build {
    // The references point into loadBundle()'s locals and its cached Bundle, so a Build must not
    // outlive that call. `built` is the bundle's own asset map, which is why finished templates
    // need no copying afterwards.
    AssetBundleManager& manager;
    const std::string& bundleName;
    const json& assets;
    std::map<std::string, Object*, std::less<>>& built;
    std::vector<std::string> building;  ///< assets whose build is under way, outermost first
    std::string error;

    // Keeps the first error. A fault deep inside a referenced asset is followed by vaguer ones as
    // the calls unwind, and those must not replace it. It returns false so that bool methods can
    // write `return fail(...)`.
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    /// the template of an asset of this bundle, built on first use
    Object* asset(const std::string& name, const std::string& where) {
        // An asset enters `built` only once its build has returned, so one still under way is not
        // found here and reaches the cycle test below.
        if (auto it = built.find(name); it != built.end()) return it->second;
        auto it = assets.find(name);
        if (it == assets.end()) {
            fail(where, "the bundle has no asset '" + name + "'");
            return nullptr;
        }
        // Each reference builds its asset inside the one naming it: a cycle or a long chain would
        // recurse until the stack gives out.
        for (size_t i = 0; i < building.size(); ++i)
            if (building[i] == name) {
                // `building` is a stack, so its last entry is the asset asking now. With 'a'
                // building 'b', a reference from 'b' to 'b' is the self case, while one from 'b'
                // to 'a' starts at i = 0 and reads 'a' -> 'b' -> 'a'.
                if (i + 1 == building.size()) {
                    fail(where, "the asset '" + name + "' refers back to itself");
                } else {
                    std::string cycle;
                    for (size_t k = i; k < building.size(); ++k) cycle += "'" + building[k] + "' -> ";
                    fail(where, "the assets refer to each other in a cycle: " + cycle + "'" + name + "'");
                }
                return nullptr;
            }
        // Tested after the cycle search, so a loop is reported as a loop and this message is left
        // for long chains without a repeat.
        if (building.size() >= static_cast<size_t>(k_MaxAssetDepth)) {
            fail(where, "assets refer to assets more than " + std::to_string(k_MaxAssetDepth) + " deep ('" +
                            building.front() + "' -> ... -> '" + name + "')");
            return nullptr;
        }
        building.push_back(name);
        // A non-null root does not mean success: buildAsset() also returns the root when a
        // component fails. It is recorded in `built` all the same, because loadBundle() destroys
        // what it finds there. Callers therefore have to look at `error` as well.
        Object* root = buildAsset(name, *it);
        building.pop_back();
        if (root) built.emplace(name, root);
        return root;
    }

    // Works in passes over the whole asset: all objects, then all components, then all settings,
    // then the checks. A reference may name an object or component that stands later in the JSON,
    // so settings cannot be read until everything in the asset exists.
    Object* buildAsset(const std::string& name, const json& description) {
        Scene* scene = manager.m_engine.activeScene();
        if (!scene) {
            fail("asset '" + name + "'", "no scene is loaded to hold it");
            return nullptr;
        }
        std::vector<std::pair<Object*, const json*>> objects;
        Object* root = buildTree(*scene, description, nullptr, 0, "asset '" + name + "'", objects);
        // With a null root buildTree() has already destroyed what it made. Failures further down
        // return the root instead and leave its destruction to loadBundle().
        if (!root) return nullptr;
        // Templates stay dormant, kept across scene loads: only their copies come to life.
        root->setActive(false);
        // The template is created in the scene active at this moment, while the bundle cache keeps
        // its pointer for longer; without this call a scene change would leave that pointer
        // dangling.
        manager.m_engine.keepAlive(*root);
        std::vector<std::pair<Component*, const json*>> components;
        for (auto& [object, node] : objects)
            if (!makeComponents(name, *object, *node, components)) return root;  // the caller destroys it
        // Both vectors hold pointers into the parsed JSON, which loadBundle() keeps until the
        // build is over. Reading a component here can re-enter asset() for another template; that
        // nested call has its own vectors.
        for (auto& [component, node] : components)
            if (!readComponent(name, *root, *component, *node)) return root;
        // Checks run last because they judge a component's final values, and one check may depend
        // on several fields.
        for (auto& [component, node] : components) {
            // The check is found by the component's own class name, not by the "type" text in the
            // JSON. A type registered under a different name would be made without its check being
            // found.
            auto type = manager.m_types.find(component->className());
            if (type == manager.m_types.end() || !type->second.check) continue;
            const std::string problem = type->second.check(*component);
            if (!problem.empty()) {
                fail(where(name, component->object(), component->className()), problem);
                return root;
            }
        }
        return root;
    }

    // Builds the location part of an error, leaving out what is not given: "asset 'runner', object
    // 'Runner/Body', component Rigidbody, field 'mass'".
    std::string where(const std::string& asset, const Object& object, std::string_view component = {},
                      const std::string& field = {}) const {
        std::string text = "asset '" + asset + "', object '" + objectPath(object) + "'";
        if (!component.empty()) text += ", component " + std::string(component);
        if (!field.empty()) text += ", field '" + field + "'";
        return text;
    }

    // Creates one object and its children, and lists each with its JSON node for the component
    // passes. Only the call for the root (no parent) destroys anything: a failing child returns
    // null upwards, and the root's call then removes what was made. The root has depth 0, so the
    // deepest level allowed is k_MaxDepth - 1.
    Object* buildTree(Scene& scene, const json& d, Object* parent, int depth, const std::string& at,
                      std::vector<std::pair<Object*, const json*>>& objects) {
        if (depth >= k_MaxDepth) {
            fail(at, "objects are nested deeper than " + std::to_string(k_MaxDepth));
            return nullptr;
        }
        if (!d.is_object()) {
            fail(at, "an object should be a JSON object");
            return nullptr;
        }
        // The name is read before the other keys because the object is created with it and the
        // later error messages quote it.
        std::string name = "Asset";
        if (auto n = d.find("name"); n != d.end()) {
            if (!n->is_string()) {
                fail(at, "\"name\" should be a string");
                return nullptr;
            }
            name = n->get<std::string>();
        }
        Object& object = scene.createObject(name, parent);
        // The root is switched off as soon as it exists, before anything is added to it. For the
        // same reason its "active" key is checked below for its type but not applied; children do
        // take theirs.
        if (!parent) object.setActive(false);
        // Children extend the parent's text, so a fault two levels down is reported as "object
        // 'Runner'/Body/Hand".
        const std::string here = parent ? at + "/" + name : "object '" + name + "'";
        auto bad = [&](const std::string& what) -> Object* {
            if (!parent) object.destroy();
            fail(here, what);
            return nullptr;
        };
        // A key outside the known set is refused rather than skipped, so a misspelt "postion"
        // comes out as an error instead of an object silently left at its default place.
        for (const auto& [key, value] : d.items()) {
            if (key == "name" || key == "components") continue;
            if (key == "active") {
                if (!value.is_boolean()) return bad("\"active\" should be true or false");
                if (parent) object.setActive(value.get<bool>());
            } else if (key == "position" || key == "rotation" || key == "scale") {
                if (!numbers(value, 3)) return bad("\"" + key + "\" should be [x, y, z]");
                const Vec3 v = vec3(value);
                if (key == "position")
                    object.transform().setLocalPosition(v);
                else if (key == "rotation")
                    object.transform().setLocalEulerAngles(v);
                else
                    object.transform().setLocalScale(v);
            } else if (key == "layer") {
                // The -1 start makes a value of the wrong type, such as true or 2.5, fail the
                // range test below together with numbers outside 0 to 31.
                int layer = -1;
                if (isInt32(value))
                    layer = value.get<int>();
                else if (value.is_string())
                    layer = Layers::nameToLayer(value.get<std::string>());
                if (layer < 0 || layer > 31) return bad("\"layer\" should be 0 to 31 or a layer's name");
                object.setLayer(layer);
            } else if (key == "tag") {
                if (!value.is_string()) return bad("\"tag\" should be a string");
                object.setTag(value.get<std::string>());
            } else if (key == "children") {
                // Only the type is tested here; the children are built after the loop, once this
                // object has all its own settings.
                if (!value.is_array()) return bad("\"children\" should be a list");
            } else {
                return bad("unknown key '" + key + "'");
            }
        }
        // makeComponents() goes through this list without testing its type again, so it relies on
        // this check.
        if (auto c = d.find("components"); c != d.end() && !c->is_array())
            return bad("\"components\" should be a list");
        // Added before the recursion, so parents stand ahead of their children in the list, and
        // components are made and read in that order.
        objects.emplace_back(&object, &d);
        if (auto children = d.find("children"); children != d.end())
            for (const auto& child : *children)
                if (!buildTree(scene, child, &object, depth + 1, here, objects)) {
                    if (!parent) object.destroy();
                    return nullptr;
                }
        return &object;
    }

    // Only creates the components and pairs each with its JSON; readComponent() fills them in
    // later. The pairing is by position, so two entries of the same type on one object each keep
    // their own settings.
    bool makeComponents(const std::string& asset, Object& object, const json& d,
                        std::vector<std::pair<Component*, const json*>>& out) {
        auto list = d.find("components");
        if (list == d.end()) return true;
        for (const auto& c : *list) {
            if (!c.is_object()) return fail(where(asset, object), "a component should be a JSON object");
            auto type = c.find("type");
            if (type == c.end() || !type->is_string())
                return fail(where(asset, object), "a component needs a \"type\" string");
            auto it = manager.m_types.find(type->get<std::string>());
            if (it == manager.m_types.end())
                return fail(where(asset, object), "unknown component class '" + type->get<std::string>() + "'");
            out.emplace_back(&it->second.make(object), &c);
        }
        return true;
    }

    bool readComponent(const std::string& asset, Object& root, Component& component, const json& d);
    bool readClip(const json& j, AnimClip& clip, std::string& what);
    bool readController(const json& j, AnimatorController& controller, std::string& what);

    /// whether the game's code, or a behaviour of this controller, sets the parameter
    bool setsParameter(const AnimatorController& controller, const std::string& name) const {
        if (manager.m_animatorParameters.empty()) return true;
        for (const auto& known : manager.m_animatorParameters)
            if (known == name) return true;
        for (const AnimState& state : controller.states())
            for (const auto& behaviour : state.behaviours)
                if (behaviour->parameterItSets() == name) return true;
        return false;
    }
};

namespace {

/// Sets a component's fields from a JSON object through its field list, refusing what does not fit.
class ContentReader final : public FieldVisitor {
public:
    using Resolve = std::function<Object*(const json& ref, std::string& what)>;
    // Keeps only a pointer to `fields`, so that JSON has to outlive the reader. The first frame
    // stands for the whole object; frames above it are the lists and records opened during the
    // visit.
    ContentReader(const json& fields, Resolve resolve) : m_resolve(std::move(resolve)) {
        m_frames.push_back(Frame{&fields, false, 0, {}, {}});
    }

    // As in the other overloads, a field the content leaves out is not touched and keeps the value
    // the component was made with.
    void field(std::string_view name, bool& value) override {
        if (const json* j = take(name)) {
            if (j->is_boolean())
                value = j->get<bool>();
            else
                fail(name, "should be true or false");
        }
    }
    void field(std::string_view name, int32_t& value) override {
        if (const json* j = take(name)) {
            // The range is tested before the narrowing cast, so the cast cannot change the value.
            if (isInt32(*j))
                value = static_cast<int32_t>(j->get<int64_t>());
            else
                fail(name, "should be a whole number from -2147483648 to 2147483647");
        }
    }
    void field(std::string_view name, float& value) override {
        if (const json* j = take(name)) {
            if (isFloat(*j))
                value = j->get<float>();
            else
                fail(name, "should be a number");
        }
    }
    void field(std::string_view name, std::string& value) override {
        if (const json* j = take(name)) {
            if (j->is_string())
                value = j->get<std::string>();
            else
                fail(name, "should be a string");
        }
    }
    void field(std::string_view name, Vec3& value) override {
        if (const json* j = take(name)) {
            if (numbers(*j, 3))
                value = vec3(*j);
            else
                fail(name, "should be [x, y, z]");
        }
    }
    void field(std::string_view name, Vec4& value) override {
        if (const json* j = take(name)) {
            if (numbers(*j, 4))
                value = Vec4((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), (*j)[3].get<float>());
            else
                fail(name, "should be [r, g, b, a]");
        }
    }
    void reference(std::string_view name, const RefSlot& ref) override {
        const json* j = take(name);
        if (!j) return;
        // An explicit null clears the reference, which differs from leaving the field out: then
        // the slot stays as it is.
        if (j->is_null()) {
            ref.retarget(ref.slot, nullptr, nullptr);
            return;
        }
        std::string what;
        // This can build a whole other asset when the reference names one; see the resolver in
        // readComponent().
        Object* target = m_resolve(*j, what);
        if (!target) return fail(name, what);
        // An object or transform reference takes the object; a component reference the first
        // component of its kind there.
        ref.retarget(ref.slot, target, nullptr);
        if (ref.target(ref.slot) == target) return;
        for (const auto& c : target->components()) {
            // The slot itself decides what fits: each component is offered in the object's order,
            // and the first that the slot then reports as its component is kept. An object with
            // two colliders therefore gives its first one.
            ref.retarget(ref.slot, target, c.get());
            if (ref.component(ref.slot)) return;
        }
        fail(name, "the object '" + objectPath(*target) + "' has no component of the kind this field refers to");
    }
    // Tells the component how long to make its list before the elements are visited. It peeks
    // instead of taking, because beginList() takes the same node afterwards; in a list of lists,
    // taking it twice would skip an element. Without usable content the current size is returned
    // and the list keeps its length.
    size_t listSize(std::string_view name, size_t current) override {
        const json* j = peek(name);
        if (!j) return current;
        if (!j->is_array()) {
            fail(name, "should be a list");
            return current;
        }
        return j->size();
    }
    void beginList(std::string_view name, size_t) override {
        const json* j = take(name);
        // A frame is pushed even when there is no usable list, so that endList() has one to pop.
        // Its null node makes the element visits find nothing and leave their values alone.
        m_frames.push_back(Frame{j && j->is_array() ? j : nullptr, true, 0, label(name), {}});
    }
    void endList() override { m_frames.pop_back(); }
    void beginRecord(std::string_view name) override {
        const json* j = take(name);
        if (j && !j->is_object()) fail(name, "should be an object");
        m_frames.push_back(Frame{j && j->is_object() ? j : nullptr, false, 0, label(name), {}});
    }
    void endRecord() override {
        // Must come before the pop: the check needs this record's frame, both for the names seen
        // and for the path in the message.
        checkUnknown();
        m_frames.pop_back();
    }

    /// after the visit: fields the content names that the component does not have
    void finish() { checkUnknown(); }
    const std::string& error() const { return m_error; }
    const std::string& errorField() const { return m_errorField; }

private:
    // One list or record being visited. `node` is null when the content has nothing usable there.
    // `next` counts the elements already taken and matters to lists only; `seen` collects the
    // field names asked for and matters to records only.
    struct Frame {
        const json* node;
        bool list;
        size_t next;
        std::string label;
        std::vector<std::string> seen;
    };

    std::string label(std::string_view name) const {
        const Frame& f = m_frames.back();
        // By now take() has stepped past the element being opened, hence the - 1: while the third
        // element is open, `next` is 3 and the label is "[2]". Without a node `next` stays 0, and
        // the label is "[0]".
        if (f.list) return "[" + std::to_string(f.next == 0 ? 0 : f.next - 1) + "]";
        return (m_frames.size() > 1 ? "." : "") + std::string(name);
    }
    const json* peek(std::string_view name) const {
        // The visitor has no way to stop a visit halfway. After an error each lookup returns null
        // instead, so the remaining fields are passed over without being set.
        if (!m_error.empty()) return nullptr;
        const Frame& f = m_frames.back();
        if (!f.node) return nullptr;
        // Elements are found by position and their names ignored; in a record it is the other way
        // round, and an unnamed field finds nothing.
        if (f.list) return f.next < f.node->size() ? &(*f.node)[f.next] : nullptr;
        if (name.empty()) return nullptr;
        auto it = f.node->find(name);
        return it == f.node->end() ? nullptr : &*it;
    }
    const json* take(std::string_view name) {
        const json* j = peek(name);
        Frame& f = m_frames.back();
        // Lists are consumed in order: from [5, 7] the calls give 5, then 7, then null, with
        // `next` stopping at 2.
        if (f.list && f.node && f.next < f.node->size()) ++f.next;
        // The name is noted whether or not the content has it; what checkUnknown() needs is the
        // set of fields the component asked for.
        if (!f.list && !name.empty()) f.seen.emplace_back(name);
        return j;
    }
    // Can only run once a record has been fully visited, since the component's field names become
    // known through the visit alone. Lists are left out because their elements have no keys.
    void checkUnknown() {
        if (!m_error.empty()) return;
        const Frame& f = m_frames.back();
        if (!f.node || f.list) return;
        for (const auto& item : f.node->items()) {
            bool known = false;
            for (const auto& s : f.seen) known = known || s == item.key();
            if (!known) {
                std::string path;
                // Starts at 1 because the outermost frame is the "fields" object itself and has an
                // empty label. An unknown key "sped" in the third record of a list "waves" gives
                // "waves", "[2]", then ".sped": "waves[2].sped".
                for (size_t i = 1; i < m_frames.size(); ++i) path += m_frames[i].label;
                m_errorField = path.empty() ? item.key() : path + "." + item.key();
                m_error = "no such field";
                return;
            }
        }
    }
    void fail(std::string_view name, const std::string& what) {
        // The first error stands; whatever follows in the same visit may only be a consequence of
        // it.
        if (!m_error.empty()) return;
        std::string path;
        for (size_t i = 1; i < m_frames.size(); ++i) path += m_frames[i].label;
        const Frame& f = m_frames.back();
        if (f.list)
            path += "[" + std::to_string(f.next == 0 ? 0 : f.next - 1) + "]";
        else
            path += (path.empty() ? "" : ".") + std::string(name);
        m_errorField = path;
        m_error = what;
    }

    Resolve m_resolve;
    std::vector<Frame> m_frames;
    std::string m_error;
    std::string m_errorField;
};

// The map is built on first use and shared from then on. Its string_view keys refer to string
// literals, so they stay valid.
const std::map<std::string_view, AnimProperty>& propertyNames() {
    static const std::map<std::string_view, AnimProperty> names{{"position", AnimProperty::LocalPosition},
                                                                {"rotation", AnimProperty::LocalRotation},
                                                                {"scale", AnimProperty::LocalScale}};
    return names;
}

}  // namespace

// Fills `clip` from JSON. A false return comes with the reason in `what`, set by the comma
// expressions `return what = "...", false`. The clip may be half filled by then, so callers drop
// it on failure.
bool AssetBundleManager::Build::readClip(const json& j, AnimClip& clip, std::string& what) {
    if (!j.is_object()) return what = "a clip should be an object", false;
    for (const auto& [key, value] : j.items()) {
        if (key == "name" && value.is_string())
            clip.name = value.get<std::string>();
        else if (key == "length" && within(value, 0.0, k_MaxClipSeconds))
            clip.length = value.get<float>();
        else if (key == "length")
            return what = "a clip's length should be 0 to 3600 s", false;
        else if (key == "loop" && value.is_boolean())
            clip.loop = value.get<bool>();
        else if (key == "tracks" && value.is_array()) {
            for (const auto& t : value) {
                // An entry that is not an object gets end() for all three lookups, so the one test
                // below covers both a wrong type and a missing key, and nothing is dereferenced
                // before it has been compared with end().
                auto path = t.is_object() ? t.find("path") : t.end();
                auto property = t.is_object() ? t.find("property") : t.end();
                auto keys = t.is_object() ? t.find("keys") : t.end();
                if (path == t.end() || !path->is_string() || property == t.end() || !property->is_string() ||
                    keys == t.end() || !keys->is_array())
                    return what = "a clip track needs \"path\", \"property\" and \"keys\"", false;
                auto p = propertyNames().find(property->get<std::string>());
                if (p == propertyNames().end())
                    return what = "a track's property is position, rotation or scale", false;
                std::vector<Vec3Key> frames;
                for (const auto& k : *keys) {
                    // A key is four numbers: [0.5, 0, 1, 0] is the value (0, 1, 0) at time 0.5.
                    if (!numbers(k, 4)) return what = "a key should be [time, x, y, z]", false;
                    frames.push_back(
                        Vec3Key{k[0].get<float>(), Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
                }
                clip.track(path->get<std::string>(), p->second, std::move(frames));
            }
        } else {
            // Also reached by a known key with a value of the wrong type, such as "loop": 1, which
            // is why the message leaves both possibilities open.
            return what = "a clip's \"" + key + "\" is unknown or of the wrong type", false;
        }
    }
    return true;
}

// Reads in a fixed order whatever the order in the file: parameters, states, entry, transitions.
// Entry and transitions look states up by name, and the parameter test on conditions asks the
// behaviours of the states, so all states must be in first. On failure the controller is left half
// built and the caller discards it.
bool AssetBundleManager::Build::readController(const json& j, AnimatorController& controller, std::string& what) {
    if (!j.is_object()) return what = "\"controller\" should be an object", false;
    for (const auto& item : j.items())
        if (item.key() != "parameters" && item.key() != "states" && item.key() != "transitions" &&
            item.key() != "entry")
            return what = "the controller has no key '" + item.key() + "'", false;
    if (auto params = j.find("parameters"); params != j.end()) {
        if (!params->is_array()) return what = "\"parameters\" should be a list", false;
        for (const auto& p : *params) {
            auto name = p.is_object() ? p.find("name") : p.end();
            auto type = p.is_object() ? p.find("type") : p.end();
            if (name == p.end() || !name->is_string() || type == p.end() || !type->is_string())
                return what = "a parameter needs a \"name\" and a \"type\"", false;
            const std::string t = type->get<std::string>();
            const json* given = p.contains("default") && p["default"].is_number() ? &p["default"] : nullptr;
            const std::string bad = "the parameter '" + name->get<std::string>() + "': \"default\" ";
            // An int default must be a whole number in 32 bits; for the other types the limit is a
            // float's range. Testing here keeps the conversions below from altering the value.
            if (given && t == "int" && !isInt32(*given))
                return what = bad + "should be a whole number from -2147483648 to 2147483647", false;
            if (given && t != "int" && !isFloat(*given)) return what = bad + "is beyond a float's range", false;
            if (t == "bool")
                controller.addBool(name->get<std::string>(), given && given->get<double>() != 0.0);
            else if (t == "int")
                controller.addInteger(name->get<std::string>(), given ? given->get<int32_t>() : 0);
            else if (t == "float")
                controller.addFloat(name->get<std::string>(), given ? given->get<float>() : 0.0f);
            else if (t == "trigger")
                controller.addTrigger(name->get<std::string>());
            else
                return what = "a parameter's type is bool, int, float or trigger", false;
        }
    }
    auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty())
        return what = "the controller needs a list of \"states\"", false;
    for (const auto& s : *states) {
        auto name = s.is_object() ? s.find("name") : s.end();
        if (name == s.end() || !name->is_string()) return what = "a state needs a \"name\"", false;
        // A state without a "clip" is allowed and is added with a null clip, so code reading
        // states has to test for it, as the exitTime step below does.
        std::shared_ptr<AnimClip> clip;
        if (auto c = s.find("clip"); c != s.end()) {
            clip = std::make_shared<AnimClip>();
            // On the right-hand side `what` still holds readClip()'s reason; the state's name is
            // put in front of it.
            if (!readClip(*c, *clip, what)) return what = "state '" + name->get<std::string>() + "': " + what, false;
        }
        float speed = 1.0f;
        if (auto sp = s.find("speed"); sp != s.end()) {
            if (!within(*sp, 0.0, k_MaxStateSpeed, false))
                return what = "state '" + name->get<std::string>() + "': the speed should be above 0 and at most 100",
                       false;
            speed = sp->get<float>();
        }
        // The index ties the settings that follow, the speed parameter and the behaviours, to the
        // state just added.
        const int index = controller.addState(name->get<std::string>(), clip, speed);
        if (auto sp = s.find("speedParameter"); sp != s.end()) {
            if (!sp->is_string()) return what = "a state's speedParameter should be a name", false;
            controller.setSpeedParameter(index, sp->get<std::string>());
        }
        if (auto bs = s.find("behaviours"); bs != s.end()) {
            if (!bs->is_array()) return what = "a state's behaviours should be a list", false;
            for (const auto& b : *bs) {
                auto type = b.is_object() ? b.find("type") : b.end();
                if (type == b.end() || !type->is_string()) return what = "a behaviour needs a \"type\"", false;
                auto make = manager.m_behaviours.find(type->get<std::string>());
                if (make == manager.m_behaviours.end())
                    return what = "unknown behaviour class '" + type->get<std::string>() + "'", false;
                auto behaviour = make->second();
                // The reader keeps a pointer to its JSON, so a behaviour without "fields" needs an
                // empty object that lasts as long as the reader, not a temporary.
                static const json k_none = json::object();
                auto fields = b.find("fields");
                ContentReader reader(fields == b.end() ? k_none : *fields, [](const json&, std::string& w) -> Object* {
                    return w = "behaviours hold no references", nullptr;
                });
                behaviour->visitFields(reader);
                reader.finish();
                if (!reader.error().empty())
                    return what = "behaviour " + type->get<std::string>() + ", field '" + reader.errorField() +
                                  "': " + reader.error(),
                           false;
                // Attached only after its fields were read without error.
                controller.state(index).behaviours.push_back(std::move(behaviour));
            }
        }
        for (const auto& item : s.items())
            if (item.key() != "name" && item.key() != "clip" && item.key() != "speed" &&
                item.key() != "speedParameter" && item.key() != "behaviours")
                return what = "a state has no key '" + item.key() + "'", false;
    }
    if (auto entry = j.find("entry"); entry != j.end()) {
        // An "entry" that is not a string becomes -1 and is refused by the same test as an unknown
        // name. Without the key, setEntry() is not called and the controller keeps its own choice.
        const int e = entry->is_string() ? controller.findState(entry->get<std::string>()) : -1;
        if (e < 0) return what = "\"entry\" names no state", false;
        controller.setEntry(e);
    }
    if (auto transitions = j.find("transitions"); transitions != j.end()) {
        if (!transitions->is_array()) return what = "\"transitions\" should be a list", false;
        for (const auto& t : *transitions) {
            auto from = t.is_object() ? t.find("from") : t.end();
            auto to = t.is_object() ? t.find("to") : t.end();
            if (from == t.end() || !from->is_string() || to == t.end() || !to->is_string())
                return what = "a transition needs \"from\" and \"to\"", false;
            // "any" is a reserved word for a transition's source: it is tested before the lookup,
            // so a state that is itself called "any" cannot be named here.
            const int f = from->get<std::string>() == "any" ? AnimatorController::k_anyState
                                                            : controller.findState(from->get<std::string>());
            const int k = controller.findState(to->get<std::string>());
            // k_anyState counts as a valid source although f < 0 for it elsewhere; any other
            // negative result means the name was not found. The target has to be a real state.
            if ((f < 0 && f != AnimatorController::k_anyState) || k < 0)
                return what = "the transition from '" + from->get<std::string>() + "' to '" + to->get<std::string>() +
                              "' names no state",
                       false;
            AnimTransition& transition = controller.addTransition(f, k);
            if (auto exit = t.find("exitTime"); exit != t.end()) {
                // A normalized time: the clip plays that many times over before the way opens.
                const AnimState* source = f < 0 ? nullptr : &controller.states()[static_cast<size_t>(f)];
                // Turns the normalized exit time into seconds for the limit of an hour. With a 2 s
                // clip, 1800 gives 3600 s and passes, while 1801 gives 3602 s and is refused. A
                // missing or zero-length clip, or the any-state, counts as 1 s. The limit also
                // applies to the bare number, so a very short clip does not let a huge count
                // through.
                const double clip = source && source->clip && source->clip->length > 0.0f ? source->clip->length : 1.0;
                if (!exit->is_number() || !std::isfinite(exit->get<double>()) ||
                    exit->get<double>() * clip > k_MaxClipSeconds || exit->get<double>() > k_MaxClipSeconds)
                    return what = "the transition from '" + from->get<std::string>() + "' to '" +
                                  to->get<std::string>() + "': exitTime should be a number within an hour of play",
                           false;
                transition.afterExitTime(exit->get<float>());
            }
            if (auto conditions = t.find("conditions"); conditions != t.end()) {
                if (!conditions->is_array()) return what = "a transition's conditions should be a list", false;
                for (const auto& c : *conditions) {
                    // contains() is false on anything but an object, so a condition that is a
                    // plain string or number falls through to the last branch and its message.
                    if (c.contains("trigger") && c["trigger"].is_string()) {
                        transition.whenTrigger(c["trigger"].get<std::string>());
                    } else if (c.contains("bool") && c["bool"].is_array() && c["bool"].size() == 2 &&
                               c["bool"][0].is_string() && c["bool"][1].is_boolean()) {
                        transition.whenBool(c["bool"][0].get<std::string>(), c["bool"][1].get<bool>());
                    } else if ((c.contains("int") || c.contains("float"))) {
                        const bool isInt = c.contains("int");
                        const json& spec = isInt ? c["int"] : c["float"];
                        if (!spec.is_array() || spec.size() != 3 || !spec[0].is_string() || !spec[1].is_string() ||
                            !spec[2].is_number())
                            return what = "a condition should be [parameter, \"==\" \"!=\" \">\" or \"<\", value]",
                                   false;
                        // Tested in the type the comparison will use, so 2.5 against an int
                        // parameter is refused here instead of being cut to 2.
                        if (isInt ? !isInt32(spec[2]) : !isFloat(spec[2]))
                            return what = "the condition on '" + spec[0].get<std::string>() + "' compares with " +
                                          (isInt ? "a whole number beyond 32 bits" : "a number beyond a float's range"),
                                   false;
                        const std::string op = spec[1].get<std::string>();
                        AnimCompare compare;
                        if (op == "==")
                            compare = AnimCompare::Equals;
                        else if (op == "!=")
                            compare = AnimCompare::NotEqual;
                        else if (op == ">")
                            compare = AnimCompare::Greater;
                        else if (op == "<")
                            compare = AnimCompare::Less;
                        else
                            return what = "a condition compares with ==, !=, > or <", false;
                        if (isInt)
                            transition.whenInt(spec[0].get<std::string>(), compare, spec[2].get<int32_t>());
                        else
                            transition.whenFloat(spec[0].get<std::string>(), compare, spec[2].get<float>());
                    } else {
                        return what =
                                   "a condition is {\"trigger\": name}, {\"bool\": [name, value]}, {\"int\": [...]} or "
                                   "{\"float\": [...]}",
                               false;
                    }
                }
            }
            // A condition on a parameter nothing sets keeps its default for ever: the way out of
            // the state would never open (a character stuck in "Hit" never ends its run).
            for (const AnimCondition& condition : transition.conditions)
                if (!setsParameter(controller, condition.param))
                    return what = "the transition from '" + from->get<std::string>() + "' to '" +
                                  to->get<std::string>() + "' waits on the parameter '" + condition.param +
                                  "', which the game never sets",
                           false;
        }
    }
    // Asked only now that states, entry and transitions are all in, since a problem may lie in how
    // they fit together. Just the first one is reported.
    if (!controller.problems().empty()) return what = controller.problems().front(), false;
    // A speed taken from a parameter nothing sets is its default for ever.
    for (const AnimState& state : controller.states()) {
        if (state.speedParamIndex < 0) continue;
        const AnimParamDecl& param = controller.params()[static_cast<size_t>(state.speedParamIndex)];
        // Passes when something sets the parameter, or when its default alone is a usable speed: a
        // default of 1.5 is accepted, while 0 would hold the state still and is refused.
        if (setsParameter(controller, param.name) ||
            (param.defaultValue > 0.0f && param.defaultValue <= static_cast<float>(k_MaxStateSpeed)))
            continue;
        return what = "state '" + state.name + "' takes its speed from '" + param.name +
                      "', which the game never sets, and its default is not above 0 and at most 100",
               false;
    }
    return true;
}

// Applies one component's JSON: first the special keys allowed beside "type" and "fields", then
// the fields through a ContentReader. Each special key is tied to its class, so "shape" on a
// Camera ends in the final refusal.
bool AssetBundleManager::Build::readComponent(const std::string& asset, Object& root, Component& component,
                                              const json& d) {
    const std::string_view type = component.className();
    auto refuse = [&](const std::string& field, const std::string& what) {
        return fail(where(asset, component.object(), type, field), what);
    };
    // The keys of a few engine components that are not fields.
    for (const auto& [key, value] : d.items()) {
        if (key == "type" || key == "fields") continue;
        if (key == "shape" && type == ShapeRenderer::k_className) {
            static const std::map<std::string, ShapeKind, std::less<>> kinds{{"box", ShapeKind::Box},
                                                                             {"sphere", ShapeKind::Sphere},
                                                                             {"capsule", ShapeKind::Capsule},
                                                                             {"plane", ShapeKind::Plane},
                                                                             {"disc", ShapeKind::Disc}};
            auto k = value.is_string() ? kinds.find(value.get<std::string>()) : kinds.end();
            if (k == kinds.end()) return refuse(key, "should be box, sphere, capsule, plane or disc");
            static_cast<ShapeRenderer&>(component).kind = k->second;
        } else if (key == "clip" && type == AudioSource::k_className) {
            // loadBundle() makes the bundle's "clips" before it builds any asset, so that this
            // lookup by name can find them.
            const AudioClip* clip = value.is_string()
                                        ? manager.m_engine.service<AudioSystem>().findClip(value.get<std::string>())
                                        : nullptr;
            if (!clip) return refuse(key, "names no clip of the bundle's \"clips\"");
            static_cast<AudioSource&>(component).clip = clip;
        } else if (key == "clip" && type == LegacyAnimation::k_className) {
            auto clip = std::make_shared<AnimClip>();
            std::string what;
            if (!readClip(value, *clip, what)) return refuse(key, what);
            static_cast<LegacyAnimation&>(component).clip = std::move(clip);
        } else if (key == "controller" && type == Animator::k_className) {
            auto controller = std::make_shared<AnimatorController>();
            std::string what;
            if (!readController(value, *controller, what)) return refuse(key, what);
            static_cast<Animator&>(component).setController(std::move(controller));
        } else {
            return refuse(key, "no such key for a " + std::string(type) + " (its settings go under \"fields\")");
        }
    }
    auto fields = d.find("fields");
    if (fields == d.end()) return true;
    if (!fields->is_object()) return refuse("fields", "should be an object");
    // Resolves the two forms of reference. A path is searched from this asset's root, so it cannot
    // reach into another template; an asset name refers to a template of the same bundle.
    // Requiring size() == 1 refuses an object that mixes both forms or carries extra keys.
    ContentReader reader(*fields, [&](const json& ref, std::string& what) -> Object* {
        if (ref.is_object() && ref.size() == 1 && ref.contains("path") && ref["path"].is_string()) {
            const std::string path = ref["path"].get<std::string>();
            Object* o = root.findPath(path);
            if (!o) what = "no object at the path '" + path + "' in the asset '" + asset + "'";
            return o;
        }
        if (ref.is_object() && ref.size() == 1 && ref.contains("asset") && ref["asset"].is_string()) {
            const std::string name = ref["asset"].get<std::string>();
            // Looked up here first, although asset() tests it too, so that the refusal goes
            // through the reader and names the field holding the reference.
            if (!assets.contains(name)) {
                what = "the bundle has no asset '" + name + "'";
                return nullptr;
            }
            // Needs `this->` because the parameter `asset` hides the method. The result can be
            // non-null although that asset's build failed; the test of `error` after the visit
            // catches this case.
            Object* o = this->asset(name, where(asset, component.object(), type));
            if (!o) what = "the asset '" + name + "' cannot be built";
            return o;
        }
        what = "a reference should be {\"path\": \"Child/Grandchild\"} or {\"asset\": \"name\"}";
        return nullptr;
    });
    component.visitFields(reader);
    // Only after the whole visit can a key that no field asked for be recognised as unknown.
    reader.finish();
    if (!error.empty()) return false;  // a referenced asset failed: its own error stands
    if (!reader.error().empty()) return refuse(reader.errorField(), reader.error());
    return true;
}

// ---------------------------------------------------------------- manager

AssetBundleManager::AssetBundleManager(Engine& engine) : m_engine(engine) {
    // Registering makes the engine call onInput(); the destructor undoes it through the same
    // reference, so the engine has to outlive this manager.
    m_engine.addSubsystem(this);
    registerComponent<BoxCollider>();
    registerComponent<SphereCollider>();
    registerComponent<CapsuleCollider>();
    registerComponent<Rigidbody>();
    registerComponent<ShapeRenderer>();
    registerComponent<MeshFilter>();
    registerComponent<Camera>();
    registerComponent<AudioSource>();
    registerComponent<Animator>();
    registerComponent<LegacyAnimation>();
    registerComponent<ParticleEmitter>([](const Component& c) {
        // Every live particle is drawn each frame: a pool beyond this starves the window.
        const auto& emitter = static_cast<const ParticleEmitter&>(c);
        // Estimates the steady number of particles: 50 per second living 2 s each keep about 100
        // alive. The product is formed in double because two large floats could overflow a float,
        // and a negative lifetime counts as 0.
        const double alive = static_cast<double>(emitter.emissionRate) * std::max(0.0f, emitter.startLifetime);
        if (alive > k_MaxParticles)
            return "the emitter keeps " +
                   std::string(std::isfinite(alive) ? "about " + std::to_string(static_cast<int64_t>(alive))
                                                    : "countless") +
                   " particles alive (emissionRate x startLifetime); at most " + std::to_string(k_MaxParticles) +
                   " may be";
        return std::string();
    });
}

AssetBundleManager::~AssetBundleManager() { m_engine.removeSubsystem(this); }

// Decided at compile time; a platform that matches none of the tests counts as "Linux".
std::string AssetBundleManager::platformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "OSX";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

// Judges the text of the name only; symlinks and "." parts are left to readContained().
bool AssetBundleManager::isSafeBundleName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Compares whole parts between slashes, so "a..b" passes and "a/../b" does not. The bound
    // includes name.size() so that the piece after the last slash is looked at too: in "a/.." the
    // second round starts at 2 and finds "..".
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Registering a name again replaces the earlier entry. An empty `check` is allowed, and
// buildAsset() then skips that step.
void AssetBundleManager::registerComponentType(std::string type, std::function<Component&(Object&)> make,
                                               ComponentCheck check) {
    m_types[std::move(type)] = ComponentType{std::move(make), std::move(check)};
}

// Only queues the work. The operation comes back unfinished, and onInput() completes it in a later
// frame.
std::shared_ptr<AssetBundleInitOperation> AssetBundleManager::initialize() {
    auto request = std::make_unique<Request>();
    request->frame = m_engine.time().frameCount();
    request->init = std::make_shared<AssetBundleInitOperation>();
    auto op = request->init;
    m_requests.push_back(std::move(request));
    return op;
}

// Nothing is tested here: a bad bundle or asset name shows up as an error on the operation when
// the request is completed, not at the call.
std::shared_ptr<AssetLoadOperation> AssetBundleManager::loadAssetAsync(std::string bundleName, std::string assetName) {
    auto request = std::make_unique<Request>();
    request->frame = m_engine.time().frameCount();
    request->bundleName = std::move(bundleName);
    request->assetName = std::move(assetName);
    request->load = std::make_shared<AssetLoadOperation>();
    auto op = request->load;
    m_requests.push_back(std::move(request));
    return op;
}

void AssetBundleManager::onInput() {
    const int64_t frame = m_engine.time().frameCount();
    // Requests made while completing others wait for the next frame.
    std::vector<std::unique_ptr<Request>> due;
    // Due requests are moved out of the queue before any is completed, so completing one may add
    // to m_requests without disturbing the loop. A request made in frame 10 stays while frame 10
    // lasts and is taken in frame 11 at the earliest. Order of arrival is kept.
    std::erase_if(m_requests, [&](std::unique_ptr<Request>& r) {
        if (r->frame >= frame) return false;
        due.push_back(std::move(r));
        return true;
    });
    for (auto& request : due) complete(*request);
}

// `isDone` is set last, when the result or the error is already in place, and it is set after a
// failure as well. It means finished, not succeeded.
void AssetBundleManager::complete(Request& request) {
    if (request.init) {
        completeInitialize(*request.init);
        request.init->progress = 1.0f;
        request.init->isDone = true;
    } else {
        completeLoad(request.bundleName, request.assetName, *request.load);
        request.load->progress = 1.0f;
        request.load->isDone = true;
    }
}

// Reads a file below m_base, walking the path part by part before opening it. `text` is written
// only on success and `error` only on failure. m_base itself is not examined, so the bundle folder
// may be a symlink.
bool AssetBundleManager::readContained(const std::filesystem::path& relative, std::string& text,
                                       std::string& error) const {
    namespace fs = std::filesystem;
    const fs::path file = m_base / relative;
    // Every step below the bundle folder must be a plain folder or file: a symlink could lead anywhere.
    fs::path walk = m_base;
    for (const auto& part : relative) {
        if (part == ".." || part == ".") {
            error = "the file '" + file.string() + "' is named through '" + part.string() + "'";
            return false;
        }
        walk /= part;
        std::error_code ec;
        // symlink_status() looks at the link itself instead of following it. A part that does not
        // exist is no symlink and passes, and the missing file is then reported by the read below.
        if (fs::is_symlink(fs::symlink_status(walk, ec))) {
            error = "the file '" + file.string() + "' is reached through the symlink '" + walk.string() +
                    "', which is refused";
            return false;
        }
    }
    DataFileRead read = readDataFile(file, DataFileKind::Bundle);
    if (!read.ok()) {
        error = "the file '" + file.string() + "' " + read.problem;
        return false;
    }
    text = std::move(read.bytes);
    return true;
}

bool AssetBundleManager::readManifest(std::string& error) {
    const std::filesystem::path manifest = m_base / "manifest.json";
    // The results of an earlier read are dropped first, so a manifest that can no longer be read
    // does not leave the old names looking current.
    m_bundleNames.clear();
    m_skippedNames.clear();
    m_manifestRead = false;
    std::string text;
    if (!readContained("manifest.json", text, error)) return false;
    // {"bundles": [names]}: two levels deep
    const JsonRead read = readJson(text, 4);
    if (!read.ok()) {
        error = "the manifest '" + manifest.string() + "' " + read.problem;
        return false;
    }
    const json& j = read.value;
    // On JSON that is not an object the end iterator stands in for "not found", and the test below
    // gives one message for each wrong shape.
    auto bundles = j.is_object() ? j.find("bundles") : j.end();
    if (!j.is_object() || bundles == j.end() || !bundles->is_array()) {
        error = "the manifest '" + manifest.string() + "' is not JSON with a list \"bundles\"";
        return false;
    }
    for (const auto& name : *bundles) {
        if (!name.is_string()) {
            error = "the manifest '" + manifest.string() + "' lists a bundle name that is not a string";
            return false;
        }
        const auto& n = name.get_ref<const std::string&>();
        // A name leading outside the folder does not fail the manifest: the other bundles stay
        // usable. It is logged at once and kept in m_skippedNames, so that checkAll() can report
        // it too.
        if (!isSafeBundleName(n)) {
            const std::string skipped = "the manifest '" + manifest.string() + "' names the bundle '" + n +
                                        "', which leads outside the bundle folder; it is ignored";
            m_engine.log().error("Asset bundles: " + skipped);
            m_skippedNames.push_back(skipped);
            continue;
        }
        for (const auto& earlier : m_bundleNames)
            if (earlier == n) {
                error = "the manifest '" + manifest.string() + "' names the bundle '" + n + "' twice";
                m_bundleNames.clear();
                return false;
            }
        m_bundleNames.push_back(n);
    }
    // Set only after the whole list was accepted; each early return above leaves it false.
    m_manifestRead = true;
    return true;
}

void AssetBundleManager::completeInitialize(AssetBundleInitOperation& op) {
    std::string error;
    if (!readManifest(error)) {
        op.error = "Asset bundles: " + error;
        m_engine.log().error(op.error);
        return;
    }
    op.ok = true;
}

// Returns the bundle's templates by asset name, or null with `error` set. A bundle is read and
// built once; later calls get the stored outcome, so a refused bundle stays refused even if its
// file has changed since. The returned pointer stays good while other bundles are added, because
// each Bundle has its own heap allocation.
const std::map<std::string, Object*, std::less<>>* AssetBundleManager::loadBundle(const std::string& name,
                                                                                  std::string& error) {
    if (auto it = m_bundles.find(name); it != m_bundles.end()) {
        error = it->second->error;
        return it->second->ok ? &it->second->assets : nullptr;
    }
    auto bundle = std::make_unique<Bundle>();
    Bundle& b = *bundle;
    // Stored before anything is read, so that each refusal below is remembered without further
    // code. `b` stays valid after the move, since only the owning pointer changes hands.
    m_bundles.emplace(name, std::move(bundle));
    auto refuse = [&](const std::string& what) -> const std::map<std::string, Object*, std::less<>>* {
        b.error = "the bundle '" + name + "' is refused: " + what;
        error = b.error;
        return nullptr;
    };
    if (!isSafeBundleName(name)) return refuse("the name leads outside the bundle folder");
    std::string text;
    std::string what;
    if (!readContained(name + ".json", text, what)) return refuse(what);
    const JsonRead read = readJson(text);
    if (!read.ok()) return refuse("the file " + read.problem);
    const json& j = read.value;
    if (!j.is_object() || !j.contains("assets") || !j["assets"].is_object())
        return refuse("the file is not a bundle (JSON with an object \"assets\")");
    for (const auto& item : j.items())
        if (item.key() != "assets" && item.key() != "clips") return refuse("unknown key '" + item.key() + "'");
    // Clips come before the assets because an AudioSource looks its clip up by name while it is
    // being built.
    if (auto clips = j.find("clips"); clips != j.end()) {
        if (!clips->is_object()) return refuse("\"clips\" should map clip names to lengths (s)");
        for (const auto& [clip, length] : clips->items()) {
            if (!within(length, 0.0, k_MaxClipSeconds, false))
                return refuse("the clip '" + clip + "' needs a length above 0 and at most 3600 s");
            m_engine.service<AudioSystem>().makeClip(clip, length.get<float>());
        }
    }
    // `j` belongs to `read`, which lives until this function returns, so the JSON pointers kept
    // during the build stay valid.
    Build build{*this, name, j["assets"], b.assets, {}, {}};
    // The order of the assets does not matter: one already built through a reference is returned
    // from the map. Both tests are needed, since a failed asset may come back as null or as a root
    // with `error` set.
    for (const auto& item : j["assets"].items()) {
        if (!build.asset(item.key(), "asset '" + item.key() + "'")) break;
        if (!build.error.empty()) break;
    }
    if (!build.error.empty()) {
        // Refused whole: nothing of it stays, not even the templates built before the fault.
        for (auto& [assetName, root] : b.assets) root->destroy();
        b.assets.clear();
        // the asset whose build failed has made its root too
        return refuse(build.error);
    }
    b.ok = true;
    return &b.assets;
}

// Every failure ends in op.error and the log, leaving op.asset unset. On success op.asset is the
// shared template itself, so two loads of the same asset give the same object; callers should copy
// it rather than change it.
void AssetBundleManager::completeLoad(const std::string& bundleName, const std::string& assetName,
                                      AssetLoadOperation& op) {
    auto fail = [&](const std::string& what) {
        op.error = "Asset bundles: cannot load '" + assetName + "' from the bundle '" + bundleName + "': " + what;
        m_engine.log().error(op.error);
    };
    if (!isSafeBundleName(bundleName)) return fail("the name leads outside the bundle folder");
    // Tested before loadBundle(), which would remember the refusal for good: a request that merely
    // came before the first scene would make the bundle unusable later. A bundle already in the
    // cache needs no scene.
    if (!m_engine.activeScene() && !m_bundles.count(bundleName)) return fail("no scene is loaded to hold it");
    std::string error;
    const auto* assets = loadBundle(bundleName, error);
    if (!assets) return fail(error);
    auto it = assets->find(assetName);
    if (it == assets->end()) return fail("the bundle has no such asset");
    op.asset = it->second;
}

// Does its work at once, without the request queue, and really loads each listed bundle, so the
// templates exist afterwards. The result holds the skipped names first, then one entry per refused
// bundle; an unreadable manifest gives a single entry. Empty means each bundle named in the
// manifest was built.
std::vector<std::string> AssetBundleManager::checkAll() {
    std::vector<std::string> errors;
    std::string error;
    if (!readManifest(error)) {
        errors.push_back(error);
        return errors;
    }
    errors = m_skippedNames;
    for (const auto& name : m_bundleNames)
        if (!loadBundle(name, error)) errors.push_back(error);
    return errors;
}

}  // namespace ju
