#pragma once
// A coin or premium pickup on the track. The run's ordinary coins come from one pool, made from
// the theme's coin template at the start of a fresh run and reused all run long.

#include <memory>

#include "platform/component.h"
#include "runner/run/pooler.h"

namespace ju {
class Engine;
}

namespace ju::runner {

class Coin : public ComponentOf<Coin> {
public:
    static constexpr const char* k_className = "Coin";
    /// a premium-currency pickup (destroyed on pickup) rather than a pooled coin
    bool isPremium = false;

    void visitFields(FieldVisitor& v) override;

    /// the coins of the engine's current run; rebuilt by a fresh run
    static std::unique_ptr<Pooler>& coinPool(Engine& engine);
};

}  // namespace ju::runner
