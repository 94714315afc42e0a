/*
 * Walks the runner's power-ups twice, first to tick them and pick out the finished ones, then to
 * end those.
 */
#include "runner/powerups/powerup_pass.h"

#include "platform/object.h"
#include "runner/data/consumable_type.h"
#include "runner/run/character_input_controller.h"
#include "runner/run/consumable.h"

namespace ju::runner {

void PowerupPass::reserve() { m_Ended.reserve(static_cast<size_t>(ConsumableType::MAX_COUNT)); }

void PowerupPass::run(CharacterInputController& controller, Watcher& watcher) {
    m_Ended.clear();
    for (Consumable* consumable : controller.consumables()) {
        consumable->Tick(controller);
        if (!consumable->active())
            m_Ended.push_back(consumable);
        else
            watcher.running(*consumable);
    }
    for (Consumable* consumable : m_Ended) {
        consumable->Ended(controller);
        // The watcher and the removal still use the pointer after this, so the power-up has to
        // stay readable until the end of the loop body.
        consumable->object().destroy();
        watcher.ended(*consumable);
        controller.removeConsumable(consumable);
    }
}

}  // namespace ju::runner
