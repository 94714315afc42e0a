/*
 * Builds the engine's map from power-up type to template and answers lookups from it. The map
 * belongs to an engine service and outlives the scene, so Load has each stored template kept
 * alive.
 */
#include "runner/run/consumable_database.h"

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"

namespace ju::runner {

void ConsumableDatabase::visitFields(FieldVisitor& v) { JU_FIELD(v, consumbales); }

void ConsumableDatabase::Load() {
    Engine& e = engine();
    auto& dict = e.service<Dictionary>().map;
    // Even an empty map counts as loaded, so a second database adds nothing.
    if (dict) return;
    dict = std::make_unique<Map>();
    for (Consumable* consumable : consumbales) {
        if (!consumable) continue;
        Consumable* kept = consumable;
        Object& object = consumable->object();
        if (object.parent()) {
            // Only whole trees are kept: keep a dormant copy of one that sits under another object.
            const bool wasActive = object.activeSelf();
            // Switched off first so that the copy is made inactive; the source then gets its own
            // state back.
            object.setActive(false);
            Object& copy = e.instantiate(object);
            object.setActive(wasActive);
            kept = copy.getComponent<Consumable>();
            e.keepAlive(copy);
        } else {
            e.keepAlive(object);
        }
        (*dict)[kept->GetConsumableType()] = kept;
    }
}

const ConsumableDatabase::Map* ConsumableDatabase::dictionary(const Engine& engine) {
    // A plain find creates no service, so a lookup before Load leaves the engine unchanged.
    const Dictionary* dict = engine.findService<Dictionary>();
    return dict ? dict->map.get() : nullptr;
}

Consumable* ConsumableDatabase::GetConsumbale(const Engine& engine, ConsumableType type) {
    const Map* map = dictionary(engine);
    if (!map) return nullptr;
    auto it = map->find(type);
    return it == map->end() ? nullptr : it->second;
}

}  // namespace ju::runner
