/*
 * Keeps one entry per key in a flat list, which bind() extends and operations() searches from the
 * front.
 */
#include "platform/key_map.h"

namespace ju {

void KeyMap::bind(ControlKey key, std::initializer_list<const char*> operations) {
    Binding* binding = nullptr;
    for (Binding& b : m_bindings)
        if (b.key == key) binding = &b;
    if (!binding) binding = &m_bindings.emplace_back(Binding{key, {}});
    // Appends without looking for duplicates, so an operation bound twice is listed twice.
    binding->operations.insert(binding->operations.end(), operations.begin(), operations.end());
}

const std::vector<std::string>& KeyMap::operations(ControlKey key) const {
    // Static, so the reference returned for an unbound key outlives the call.
    static const std::vector<std::string> k_none;
    for (const Binding& b : m_bindings)
        if (b.key == key) return b.operations;
    return k_none;
}

const char* controlKeyName(ControlKey key) {
    switch (key) {
        case ControlKey::Enter: return "Enter";
        case ControlKey::Escape: return "Escape";
        case ControlKey::J: return "J";
        case ControlKey::Space: return "Space";
    }
    return "?";
}

}  // namespace ju
