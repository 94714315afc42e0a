/*
 * Switches a component on and off and passes its named sequences to the engine's scheduler, with
 * the component itself as their owner. m_activeNow links the two: setEnabled changes it around the
 * hooks, and startSequence refuses while it is false. The engine is reached through m_object, so
 * sequence calls need an attached component.
 */
#include "platform/component.h"

#include <string>

#include "platform/engine.h"
#include "platform/object.h"

namespace ju {

Component::~Component() = default;

Transform& Component::transform() const { return m_object->transform(); }
Engine& Component::engine() const { return m_object->engine(); }

bool Component::isActive() const { return m_activeNow; }

void Component::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // Detached or under an inactive object, only the flag is stored and no hook runs.
    if (!m_object || !m_object->activeInHierarchy()) return;
    if (enabled) {
        if (!m_activeNow) {
            // Set before the hook, so onActivate can already start sequences.
            m_activeNow = true;
            onActivate();
            if (!m_started) engine().queueStart(*this);
        }
    } else if (m_activeNow) {
        m_activeNow = false;
        onDeactivate();
        engine().scheduler().stopAll(*this);
    }
}

SequenceHandle Component::startSequence(std::string_view name, Sequence sequence) {
    if (!m_activeNow) {
        engine().log().error("Coroutine '" + std::string(name) + "' couldn't be started because the object '" +
                                 m_object->name() + "' is inactive",
                             m_object);
        return {};
    }
    return engine().scheduler().start(*this, name, std::move(sequence));
}

void Component::stopSequence(std::string_view name) { engine().scheduler().stop(*this, name); }

SequenceHandle Component::restartSequence(std::string_view name, Sequence sequence) {
    // Stopping goes first, since a stop by name afterwards would cancel the new sequence too.
    stopSequence(name);
    return startSequence(name, std::move(sequence));
}

void Component::stopAllSequences() { engine().scheduler().stopAll(*this); }

bool Component::isSequenceRunning(std::string_view name) const {
    return m_object->engine().scheduler().isRunning(*this, name);
}

}  // namespace ju
