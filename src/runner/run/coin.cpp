/*
 * Exposes the pickup's premium flag as a field and hands out the engine's single coin-pool slot.
 */
#include "runner/run/coin.h"

#include "platform/field.h"
#include "runner/run/engine_slot.h"

namespace ju::runner {

void Coin::visitFields(FieldVisitor& v) { JU_FIELD(v, isPremium); }

std::unique_ptr<Pooler>& Coin::coinPool(Engine& engine) { return engineSlot<std::unique_ptr<Pooler>>(engine); }

}  // namespace ju::runner
