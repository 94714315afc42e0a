/*
 * Keeps one process-wide map from power-up type to template, which GetConsumbale reads. The first
 * Load fills it and ties it to that engine through a service whose destructor empties it again;
 * while the map exists, further loads return at once.
 */
#include "runner/data/consumable_database.h"

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"

namespace ju::runner {

// The templates belong to the engine that loaded them: the map empties with it.
class ConsumableDatabaseLink final : public Service {
public:
    explicit ConsumableDatabaseLink(Engine& engine) : m_engine(engine) {}
    ~ConsumableDatabaseLink() override {
        // The map may belong to another engine by now; only the link of the engine that filled it
        // may empty it.
        if (ConsumableDatabase::s_Engine != &m_engine) return;
        ConsumableDatabase::s_ConsumablesDict.reset();
        ConsumableDatabase::s_Engine = nullptr;
    }

private:
    Engine& m_engine;
};

void ConsumableDatabase::visitFields(FieldVisitor& v) { visit(v, "consumbales", consumbales); }

void ConsumableDatabase::Load() {
    if (s_ConsumablesDict) return;
    Engine& e = engine();
    // Asking for the service creates the link. Without it the map would keep raw pointers to
    // templates of a destroyed engine.
    e.service<ConsumableDatabaseLink>();
    s_ConsumablesDict = std::make_unique<Map>();
    s_Engine = &e;
    // Null entries are skipped, and when two templates share a type the later one wins.
    for (Consumable* consumable : consumbales) {
        if (!consumable) continue;
        Consumable* kept = consumable;
        Object& object = consumable->object();
        if (object.parent()) {
            // Only whole trees are kept: keep a dormant copy of one that sits under another object.
            const bool wasActive = object.activeSelf();
            // Switched off before instantiate so that the copy starts out inactive; the original
            // then gets its own state back.
            object.setActive(false);
            Object& copy = e.instantiate(object);
            object.setActive(wasActive);
            kept = copy.getComponent<Consumable>();
            e.keepAlive(copy);
        } else {
            e.keepAlive(object);
        }
        (*s_ConsumablesDict)[kept->GetConsumableType()] = kept;
    }
}

Consumable* ConsumableDatabase::GetConsumbale(ConsumableType type) {
    if (!s_ConsumablesDict) return nullptr;
    auto it = s_ConsumablesDict->find(type);
    return it == s_ConsumablesDict->end() ? nullptr : it->second;
}

}  // namespace ju::runner
