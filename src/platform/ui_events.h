#pragma once
// The UI event system: turns pointers (fingers, the mouse) into pointer events on UI objects.
//
// - A down goes to the topmost active raycast target under the pointer (a cover panel blocks
//   what lies under it) and from there to the first object, itself or a parent, that handles
//   downs (or, when none does, clicks): that object is the pointer's press object.
// - The up goes to the press object wherever the pointer is lifted; the click goes to it too
//   when the pointer is lifted over it.
// - Enter and exit follow what lies under the pointer (the hit object and its parents); a lifted
//   finger leaves everything it was over. A held pointer is hit-tested again every frame in the
//   input slot, so a panel that appears under a still finger sends the exits and enters.
// - Drags go to the press object while its pointer moves. A handler above the press object that
//   claims the drag (a scroll view over its rows) takes the pointer over once it has travelled
//   far enough: the press object gets its up without a click, the claimer a down and the drags.
// - A graphic outside the window of a scroll view above it is not hit.
// Events only reach components that are active; an object destroyed meanwhile gets nothing.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace ju {

class Graphic;

enum class PointerEventKind {
    Down,   ///< a pointer went down on the object
    Up,     ///< the pointer that went down on the object was lifted (anywhere)
    Click,  ///< that pointer was lifted over the object it went down on
    Enter,  ///< a pointer came over the object (or one of its children)
    Exit,   ///< the pointer left the object, or was lifted
    Drag,   ///< the pointer that went down on the object moved
};

struct PointerEvent {
    int pointerId = 0;
    /// where the pointer is (canvas units)
    Vec2 position{0.0f};
    /// movement since the pointer's previous event (canvas units)
    Vec2 delta{0.0f};
};

/// Implemented by components that take pointer events (buttons, on-screen controls).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// which kinds this handler takes; decides where a down or a click lands
    virtual bool handles(PointerEventKind kind) const = 0;
    /// called by the UI event system, in the input slot, when the component is active
    virtual void onPointer(PointerEventKind kind, const PointerEvent& event) = 0;
    /// true when this handler takes over a pointer pressed on something below it that has
    /// travelled `travel` (canvas units) since its down; asked on every move until one claims it
    virtual bool claimsDrag(Vec2 /*travel*/) const { return false; }
};

class UiEvents final : public Service, public Subsystem {
public:
    explicit UiEvents(Engine& engine);
    ~UiEvents() override;
    UiEvents(const UiEvents&) = delete;
    UiEvents& operator=(const UiEvents&) = delete;

    // ---- pointers (positions in canvas units); the touch-input layer and the window call these ----
    /// A pointer goes down; returns the raycast target it hit (what received it), or nullptr.
    /// A pointer that is already down is lifted first.
    Object* pointerDown(int pointerId, Vec2 position);
    void pointerMove(int pointerId, Vec2 position);
    void pointerUp(int pointerId, Vec2 position);
    bool isPointerDown(int pointerId) const;
    /// the object a held pointer's down went to, or nullptr
    Object* pressObject(int pointerId) const;

    /// the topmost active raycast target under the position, or nullptr
    Object* raycast(Vec2 position) const;
    /// Sends one event straight to the object, or to the first parent that handles that kind,
    /// without hit-testing. Returns the object that took it, or nullptr when none did.
    Object* send(Object& object, PointerEventKind kind, const PointerEvent& event);
    /// the object a send of that kind would reach: the object itself or its first parent that handles it
    Object* findHandler(Object& object, PointerEventKind kind) const { return handlerAbove(&object, kind); }

    /// called by images and labels as they become active and inactive
    void addGraphic(Graphic& graphic);
    void removeGraphic(Graphic& graphic);

    /// hit-tests held pointers again (enter and exit under a still finger)
    void onInput() override;
    void onSceneUnloading(Scene& scene) override;

private:
    /// An object remembered across frames: checked against the live objects before use.
    struct ObjectRef {
        Object* object = nullptr;
        uint64_t id = 0;
    };
    struct Pointer {
        int id = 0;
        Vec2 position{0.0f};
        Vec2 downPosition{0.0f};
        ObjectRef press;
        ObjectRef hit;
        std::vector<ObjectRef> hovered;  ///< the hit object and its parents
        bool lifted = false;             ///< gone; its place is given up at the next frame's input slot
    };

    Pointer* find(int pointerId);
    const Pointer* find(int pointerId) const;
    Object* resolve(const ObjectRef& ref) const;
    static ObjectRef refOf(Object* object);
    void updateHover(Pointer& pointer, Object* hit);
    void exitAll(Pointer& pointer);
    /// delivers to the object's own active handlers of that kind; false when it has none
    bool deliver(Object& object, PointerEventKind kind, const PointerEvent& event);
    static bool hasHandler(const Object& object, PointerEventKind kind);
    static Object* handlerAbove(Object* object, PointerEventKind kind);
    /// the first object above `object` (itself excluded) with a handler that claims this travel
    static Object* dragClaimerAbove(Object* object, Vec2 travel);

    Engine& m_engine;
    std::vector<Graphic*> m_graphics;  ///< active images and labels, in activation order
    std::vector<Pointer> m_pointers;   ///< held pointers in the order they went down, and lifted ones of this frame
    /// pointer id to its place in m_pointers, for held pointers: thousands of fingers in one frame
    /// cost each one the same
    std::unordered_map<int, size_t> m_held;
};

}  // namespace ju
