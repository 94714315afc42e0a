#pragma once
// The power-up catalogue: the templates of the power-ups that can appear on the track, by type.
// One map for the whole process, built by the first database that loads.

#include <map>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "runner/data/consumable.h"

namespace ju::runner {

class ConsumableDatabase : public ComponentOf<ConsumableDatabase> {
public:
    static constexpr const char* k_className = "ConsumableDatabase";
    using Map = std::map<ConsumableType, Consumable*>;

    /// the power-up templates (editor-assigned)
    std::vector<Consumable*> consumbales;

    void visitFields(FieldVisitor& v) override;

    /// Builds the map from consumbales once per process; later calls change nothing. The
    /// templates are kept across scene loads, as the map outlives the scene that made it.
    void Load();
    /// the template of that type, or nullptr (NONE and MAX_COUNT have none)
    static Consumable* GetConsumbale(ConsumableType type);
    /// nullptr before the first Load
    static const Map* dictionary() { return s_ConsumablesDict.get(); }

private:
    static inline std::unique_ptr<Map> s_ConsumablesDict;
    static inline Engine* s_Engine = nullptr;
    friend class ConsumableDatabaseLink;
};

}  // namespace ju::runner
