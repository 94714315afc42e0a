#pragma once
// One value per engine: the runner's "single instances" (the track manager of the run, the music
// player, the run's coin pool) live in the engine that made them, so two engines in one process
// share nothing.

#include "platform/engine.h"

namespace ju::runner {

template <class T>
class EngineSlot final : public Service {
public:
    explicit EngineSlot(Engine&) {}
    T value{};
};

/// the engine's value of that kind (made empty on first use)
template <class T>
T& engineSlot(Engine& engine) {
    return engine.service<EngineSlot<T>>().value;
}

/// the engine's value, or an empty one when never made (a lookup that makes nothing)
template <class T>
T engineSlotValue(const Engine& engine) {
    const auto* slot = engine.findService<EngineSlot<T>>();
    return slot ? slot->value : T{};
}

}  // namespace ju::runner
