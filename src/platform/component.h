#pragma once
// A unit of behaviour on a scene object. Game components derive from ComponentOf<Self> and
// override the hooks they need; the engine calls them in the loop order written in engine.h.

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/sequence.h"

namespace ju {

class Engine;
class Object;
class Transform;
class FieldVisitor;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    virtual ~Component();
    /// a copy takes the settings, never the runtime links (object, sequences, lifecycle)
    Component(const Component& other) : m_enabled(other.m_enabled) {}
    Component& operator=(const Component&) = delete;

    Object& object() const { return *m_object; }
    Transform& transform() const;
    Engine& engine() const;

    /// the class name the scenario dump and the inspector show
    virtual std::string_view className() const = 0;
    /// true for the game's own components (the dump lists these)
    virtual bool isGameComponent() const { return true; }
    /// lists every field once, in declaration order
    virtual void visitFields(FieldVisitor&) {}
    virtual std::unique_ptr<Component> clone() const = 0;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// enabled and its object active in the tree
    bool isActive() const;
    bool started() const { return m_started; }

    // ---- hooks ----
    /// called once, when the object is first active in the tree (after the scene builder has set fields)
    virtual void onCreate() {}
    /// called whenever the component becomes active (object active in the tree and enabled)
    virtual void onActivate() {}
    /// called once, before the component's first frame or physics hook
    virtual void onStart() {}
    /// called by the loop every frame, after input and before sequences
    virtual void onFrame() {}
    /// called by the loop every physics step, before the physics world steps
    virtual void onPhysicsStep() {}
    /// called by the loop every frame after sequences and animation
    virtual void onLateFrame() {}
    /// called whenever the component stops being active; its sequences are cancelled right after
    virtual void onDeactivate() {}
    /// called once when the object is destroyed (deferred to the end of the frame) or its scene unloads
    virtual void onDestroy() {}
    /// called by the physics world, once, when this object (or an object it listens to) starts
    /// overlapping a trigger volume, or its trigger volume is entered: `other` is the other collider
    virtual void onTriggerEntry(Collider& /*other*/) {}
    /// called by the physics world for every step in which this object's collider touches another
    virtual void onCollision(const Collision& /*contact*/) {}

    /// The loop's repeating hooks (onPhysicsStep, onFrame, onLateFrame) as bits: the loop calls
    /// a component only for the hooks its class overrides. Asked once, when the component joins
    /// the loop.
    enum LoopHook : unsigned { k_PhysicsStepHook = 1u, k_FrameHook = 2u, k_LateFrameHook = 4u, k_AllLoopHooks = 7u };
    virtual unsigned loopHooks() const { return k_AllLoopHooks; }

    // ---- timed sequences ----
    /// Starts a sequence under a name; runs it at once up to its first suspension. On an inactive
    /// component it logs an error and starts nothing.
    SequenceHandle startSequence(std::string_view name, Sequence sequence);
    /// cancels every running instance of that name on this component
    void stopSequence(std::string_view name);
    /// stop, then start
    SequenceHandle restartSequence(std::string_view name, Sequence sequence);
    void stopAllSequences();
    bool isSequenceRunning(std::string_view name) const;

private:
    friend class Object;
    friend class Engine;
    Object* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_activeNow = false;  ///< onActivate was called and onDeactivate not since
    bool m_destroyed = false;
    bool m_startQueued = false;
};

/// Base of concrete components: supplies clone() and className() from Self::k_className.
/// Base is Component or an abstract component kind (a collider, a movement controller).
template <class Self, class Base = Component>
class ComponentOf : public Base {
    static_assert(std::is_base_of_v<Component, Base>);

public:
    std::string_view className() const override { return Self::k_className; }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    unsigned loopHooks() const override {
        // A class made from Self (rather than Self itself) may override more: it gets them all.
        if (typeid(*this) != typeid(Self)) return Component::k_AllLoopHooks;
        return (overrides<decltype(&Self::onPhysicsStep)>() ? Component::k_PhysicsStepHook : 0u) |
               (overrides<decltype(&Self::onFrame)>() ? Component::k_FrameHook : 0u) |
               (overrides<decltype(&Self::onLateFrame)>() ? Component::k_LateFrameHook : 0u);
    }

private:
    /// a hook that Self or one of its bases below Component declares again names that class
    template <class Hook>
    static constexpr bool overrides() {
        return !std::is_same_v<Hook, void (Component::*)()>;
    }
};

}  // namespace ju
