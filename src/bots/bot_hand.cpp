/*
 * Finds a button by its bound operation, checks with a UI raycast that a touch at its centre would
 * land on it, and taps that same point; a single timer delays the press.
 */
#include "bots/bot_hand.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "platform/ui_events.h"

namespace ju::bots {

bool BotHand::noticed(bool inView) {
    if (!inView) {
        m_seen = -1.0;
        return false;
    }
    const double now = m_engine.time().time();
    // The first call in view only starts the clock: seen at 10.0 with a reaction of 0.5, it
    // answers true from 10.5.
    if (m_seen < 0.0) m_seen = now;
    return now - m_seen >= m_reaction;
}

bool BotHand::reachable(const Object& object) const {
    if (!object.activeInHierarchy()) return false;
    const Object* hit = m_engine.service<UiEvents>().raycast(shownUiBox(object).center());
    // A hit on a child of the object counts too, so the walk climbs from what was hit.
    for (; hit; hit = hit->parent())
        if (hit == &object) return true;
    return false;
}

Button* BotHand::button(std::string_view operation) const {
    for (Object* o : m_engine.allObjects()) {
        Button* b = o->getComponent<Button>();
        if (b && b->isActive() && b->interactable && b->boundTo(operation) && reachable(*o)) return b;
    }
    return nullptr;
}

void BotHand::tap(const Button& button) {
    const Vec2 at = shownUiBox(button.object()).center();
    auto& touch = m_engine.service<TouchInput>();
    touch.beginTouch(m_finger, at);
    // Down and up share one call, so no touch is left held.
    touch.endTouch(m_finger, at);
}

}  // namespace ju::bots
