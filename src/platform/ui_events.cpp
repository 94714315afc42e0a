/*
 * Turns pointer positions into events on UI objects: a position is hit-tested against the
 * registered graphics, the hit object and its parents get enter and exit, and the press object
 * gets the rest. Handlers run inside these calls and may press or lift pointers, which can move
 * the entries of m_pointers, so the code looks a pointer up again by id after handlers have run.
 * m_held maps an id to an index in m_pointers; a lifted entry keeps its slot, so those indices
 * hold until onInput compacts the vector. Objects are remembered as pointer and id and resolved
 * before use.
 */
#include "platform/ui_events.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"

namespace ju {

namespace {

int depthOf(const Object& o) {
    int depth = 0;
    for (const Object* p = o.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Position among the parent's children, found by a linear search; a root has no siblings to search
// and gives 0.
size_t siblingIndex(const Object& o) {
    const Transform* parent = o.transform().parent();
    if (!parent) return 0;
    const auto& siblings = parent->children();
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), &o.transform()) - siblings.begin());
}

const Object* rootOf(const Object& o) {
    const Object* r = &o;
    while (r->parent()) r = r->parent();
    return r;
}

/// true when `a` is drawn after (on top of) `b` within one canvas order
bool laterInHierarchy(const Object& a, const Object& b) {
    if (&a == &b) return false;
    const Object* ra = rootOf(a);
    const Object* rb = rootOf(b);
    // Separate trees share no ancestor to compare under, so the root with the larger id counts as
    // drawn later.
    if (ra != rb) return ra->id() > rb->id();
    const Object* x = &a;
    const Object* y = &b;
    // Both sides are brought to equal depth first. With a at depth 3 and b at depth 1, x climbs
    // two levels; if it lands on b, then a is a descendant of b and lies on top.
    int dx = depthOf(a);
    int dy = depthOf(b);
    // A child is drawn after its parent.
    while (dx > dy) {
        x = x->parent();
        --dx;
        if (x == y) return true;
    }
    while (dy > dx) {
        y = y->parent();
        --dy;
        if (y == x) return false;
    }
    // At equal depth and still different, both climb in step until they are siblings under the
    // shared ancestor; their order there decides for the whole branches.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return siblingIndex(*x) > siblingIndex(*y);
}

bool drawnAfter(const Object& a, const Canvas& ca, const Object& b, const Canvas& cb) {
    if (ca.sortOrder != cb.sortOrder) return ca.sortOrder > cb.sortOrder;
    return laterInHierarchy(a, b);
}

}  // namespace

UiEvents::UiEvents(Engine& engine) : m_engine(engine) {
    m_graphics.reserve(64);
    m_pointers.reserve(8);
    m_held.reserve(8);
    m_engine.addSubsystem(this);
}

UiEvents::~UiEvents() { m_engine.removeSubsystem(this); }

// Adding the same graphic twice keeps one entry. The list holds plain pointers that raycast
// follows, so a graphic must be removed before it is destroyed.
void UiEvents::addGraphic(Graphic& graphic) {
    if (std::find(m_graphics.begin(), m_graphics.end(), &graphic) == m_graphics.end()) m_graphics.push_back(&graphic);
}

void UiEvents::removeGraphic(Graphic& graphic) { std::erase(m_graphics, &graphic); }

Object* UiEvents::raycast(Vec2 position) const {
    Object* best = nullptr;
    const Canvas* bestCanvas = nullptr;
    for (Graphic* g : m_graphics) {
        Component& c = g->asComponent();
        if (!g->raycastTarget || !c.isActive()) continue;
        Object& o = c.object();
        const Canvas* canvas = canvasOf(o);
        // A graphic with no canvas above it, or whose canvas object is inactive, cannot be hit.
        if (!canvas || !canvas->object().activeInHierarchy()) continue;
        UiBox drawn;
        if (!drawnUiBox(o, drawn) || !drawn.contains(position) || !insideScrollClips(o, position)) continue;
        // Keeps the topmost candidate so far, so the order of m_graphics does not matter: a canvas
        // with sortOrder 5 beats one with 0, and equal orders fall back to the hierarchy.
        if (!best || drawnAfter(o, *canvas, *best, *bestCanvas)) {
            best = &o;
            bestCanvas = canvas;
        }
    }
    return best;
}

// ---------------------------------------------------------------- delivery

bool UiEvents::hasHandler(const Object& object, PointerEventKind kind) {
    for (const auto& c : object.components()) {
        if (!c->isActive()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->handles(kind)) return true;
    }
    return false;
}

// The search starts at the parent and the nearest claimer wins, so an inner scroll view is asked
// before an outer one.
Object* UiEvents::dragClaimerAbove(Object* object, Vec2 travel) {
    for (Object* o = object ? object->parent() : nullptr; o; o = o->parent())
        for (const auto& c : o->components()) {
            if (!c->isActive()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->claimsDrag(travel)) return o;
        }
    return nullptr;
}

Object* UiEvents::handlerAbove(Object* object, PointerEventKind kind) {
    for (Object* o = object; o; o = o->parent())
        if (hasHandler(*o, kind)) return o;
    return nullptr;
}

bool UiEvents::deliver(Object& object, PointerEventKind kind, const PointerEvent& event) {
    bool delivered = false;
    // A handler may add or remove components; go by index and check again each time.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!c->isActive()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (!h || !h->handles(kind)) continue;
        // The handler may remove its own component, so neither c nor h is used after this call.
        h->onPointer(kind, event);
        delivered = true;
    }
    return delivered;
}

// Leaves the pointer records alone: no press object is set and no hover changes.
Object* UiEvents::send(Object& object, PointerEventKind kind, const PointerEvent& event) {
    Object* target = handlerAbove(&object, kind);
    if (target) deliver(*target, kind, event);
    return target;
}

// ---------------------------------------------------------------- remembered objects

UiEvents::ObjectRef UiEvents::refOf(Object* object) { return ObjectRef{object, object ? object->id() : 0}; }

// Finds the live object behind a reference by scanning the kept scene and the loaded ones. The id
// rejects a new object that reuses the old address, and an object waiting to be destroyed counts
// as gone.
Object* UiEvents::resolve(const ObjectRef& ref) const {
    if (!ref.object) return nullptr;
    // The pointer is only compared, never followed, until a live object matches it and its id.
    auto look = [&](const Scene& scene) -> Object* {
        for (const auto& o : scene.objects())
            if (o.get() == ref.object && o->id() == ref.id && !o->destroyPending()) return o.get();
        return nullptr;
    };
    if (Scene* kept = m_engine.keptScene())
        if (Object* o = look(*kept)) return o;
    for (const auto& scene : m_engine.loadedScenes())
        if (Object* o = look(*scene)) return o;
    return nullptr;
}

// References into the scene are dropped without sending exits or ups. A pointer whose press is
// cleared stays held, but its later moves and its lift send that object nothing.
void UiEvents::onSceneUnloading(Scene& scene) {
    auto inScene = [&](const ObjectRef& ref) {
        Object* o = resolve(ref);
        return o && &o->scene() == &scene;
    };
    for (Pointer& p : m_pointers) {
        if (p.lifted) continue;
        if (inScene(p.press)) p.press = {};
        if (inScene(p.hit)) p.hit = {};
        std::erase_if(p.hovered, inScene);
    }
}

// ---------------------------------------------------------------- pointers

UiEvents::Pointer* UiEvents::find(int pointerId) {
    // The result points into m_pointers and is good only until that vector grows or is compacted.
    const auto it = m_held.find(pointerId);
    return it == m_held.end() ? nullptr : &m_pointers[it->second];
}

const UiEvents::Pointer* UiEvents::find(int pointerId) const {
    const auto it = m_held.find(pointerId);
    return it == m_held.end() ? nullptr : &m_pointers[it->second];
}

bool UiEvents::isPointerDown(int pointerId) const { return find(pointerId) != nullptr; }

Object* UiEvents::pressObject(int pointerId) const {
    const Pointer* p = find(pointerId);
    return p ? resolve(p->press) : nullptr;
}

void UiEvents::updateHover(Pointer& pointer, Object* hit) {
    Object* previous = resolve(pointer.hit);
    // When the old hit was destroyed and nothing is hit now, both are null, yet its parents may
    // still be waiting for an exit; hence the check on hovered.
    if (previous == hit && (hit || pointer.hovered.empty())) return;  // nothing changed: no work
    pointer.hit = refOf(hit);
    // The new chain: the hit object and its parents. Handlers may press or lift pointers, so the
    // chains are local copies.
    std::vector<ObjectRef> chain;
    for (Object* o = hit; o; o = o->parent()) chain.push_back(refOf(o));
    std::vector<ObjectRef> old = std::move(pointer.hovered);
    pointer.hovered = chain;
    const PointerEvent event{pointer.id, pointer.position, Vec2{0.0f}};
    auto contains = [](const std::vector<ObjectRef>& list, const ObjectRef& ref) {
        return std::any_of(list.begin(), list.end(),
                           [&](const ObjectRef& r) { return r.object == ref.object && r.id == ref.id; });
    };
    // Exits go out before enters, both from the innermost object outwards. Moving from one row to
    // another in the same list sends an exit to the first row and an enter to the second; the list
    // is in both chains and gets neither.
    for (const ObjectRef& ref : old)
        if (!contains(chain, ref))
            if (Object* o = resolve(ref)) deliver(*o, PointerEventKind::Exit, event);
    for (const ObjectRef& ref : chain)
        if (!contains(old, ref))
            if (Object* o = resolve(ref)) deliver(*o, PointerEventKind::Enter, event);
}

void UiEvents::exitAll(Pointer& pointer) {
    const PointerEvent event{pointer.id, pointer.position, Vec2{0.0f}};
    const std::vector<ObjectRef> old = std::move(pointer.hovered);
    pointer.hovered.clear();
    pointer.hit = {};
    for (const ObjectRef& ref : old)
        if (Object* o = resolve(ref)) deliver(*o, PointerEventKind::Exit, event);
}

Object* UiEvents::pointerDown(int pointerId, Vec2 position) {
    // The old press ends at its last known position, so it can still end in a click there.
    if (const Pointer* held = find(pointerId)) pointerUp(pointerId, held->position);
    m_pointers.push_back(Pointer{pointerId, position, position, {}, {}, {}, false});
    m_held[pointerId] = m_pointers.size() - 1;
    Object* hit = raycast(position);
    updateHover(*find(pointerId), hit);
    Pointer* pointer = find(pointerId);
    if (!pointer) return hit;  // an enter handler lifted it
    // A handler of downs anywhere up the chain wins over a nearer one that takes only clicks.
    Object* press = handlerAbove(hit, PointerEventKind::Down);
    if (!press) press = handlerAbove(hit, PointerEventKind::Click);
    pointer->press = refOf(press);
    if (press) deliver(*press, PointerEventKind::Down, PointerEvent{pointerId, position, Vec2{0.0f}});
    return hit;
}

void UiEvents::pointerMove(int pointerId, Vec2 position) {
    Pointer* pointer = find(pointerId);
    if (!pointer) return;
    // Taken before the position is overwritten. After a down at y 200 and moves to 230 and 260,
    // the second move has a delta of 30 but a travel of 60.
    const Vec2 delta = position - pointer->position;
    pointer->position = position;
    updateHover(*pointer, raycast(position));
    pointer = find(pointerId);
    if (!pointer) return;
    Object* press = resolve(pointer->press);
    // Claims are judged on the travel since the down. With no press object the search starts above
    // the hit object, so a view can be dragged by rows that handle nothing.
    if (Object* claimer = dragClaimerAbove(press ? press : resolve(pointer->hit), position - pointer->downPosition);
        claimer && claimer != press) {
        // The rows follow the finger from here on; the row's button is let go without a click.
        pointer->press = refOf(claimer);
        if (press) deliver(*press, PointerEventKind::Up, PointerEvent{pointerId, position, Vec2{0.0f}});
        deliver(*claimer, PointerEventKind::Down, PointerEvent{pointerId, position, Vec2{0.0f}});
        pointer = find(pointerId);
        if (!pointer) return;
        press = claimer;
    }
    if (press) deliver(*press, PointerEventKind::Drag, PointerEvent{pointerId, position, delta});
}

void UiEvents::pointerUp(int pointerId, Vec2 position) {
    Pointer* pointer = find(pointerId);
    if (!pointer) return;
    const Vec2 delta = position - pointer->position;
    pointer->position = position;
    // Hit-tested before any handler runs, so the click depends on what lay under the pointer at
    // the moment of lifting.
    Object* hit = raycast(position);
    Object* press = resolve(pointer->press);
    const PointerEvent event{pointerId, position, delta};
    // Take the pointer out first: handlers below may press or lift pointers themselves.
    Pointer lifted = std::move(*pointer);
    pointer->lifted = true;
    m_held.erase(pointerId);
    if (press) {
        deliver(*press, PointerEventKind::Up, event);
        // Lifting over a label inside the pressed button still clicks, as the search climbs from
        // the label to the button. The press is resolved again because its up handler may have
        // destroyed it.
        if (handlerAbove(hit, PointerEventKind::Click) == press && resolve(lifted.press) == press)
            deliver(*press, PointerEventKind::Click, event);
    }
    lifted.position = position;
    exitAll(lifted);
}

void UiEvents::onInput() {
    // The places of the pointers lifted since the last frame are given up, once for all of them;
    // the held ones keep their entries and only learn their new places.
    if (std::erase_if(m_pointers, [](const Pointer& p) { return p.lifted; }) > 0)
        for (size_t i = 0; i < m_pointers.size(); ++i) m_held[m_pointers[i].id] = i;
    // Goes by index and rereads the size, since enter and exit handlers may add pointers during
    // the loop.
    for (size_t i = 0; i < m_pointers.size(); ++i) {
        if (m_pointers[i].lifted) continue;
        const int id = m_pointers[i].id;
        Object* hit = raycast(m_pointers[i].position);
        if (Pointer* p = find(id)) updateHover(*p, hit);
    }
}

}  // namespace ju
