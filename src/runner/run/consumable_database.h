#pragma once
// The power-up catalogue: the templates of the power-ups that can appear on the track, by type.
// One map per engine (an engine service), built by the first database that loads.

#include <map>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "runner/run/consumable.h"

namespace ju::runner {

class ConsumableDatabase : public ComponentOf<ConsumableDatabase> {
public:
    static constexpr const char* k_className = "ConsumableDatabase";
    using Map = std::map<ConsumableType, Consumable*>;

    /// the power-up templates (editor-assigned)
    std::vector<Consumable*> consumbales;

    void visitFields(FieldVisitor& v) override;

    /// Builds the engine's map from consumbales once; later calls change nothing. The templates
    /// are kept across scene loads, as the map outlives the scene that made it.
    void Load();
    /// the engine's template of that type, or nullptr (NONE and MAX_COUNT have none)
    static Consumable* GetConsumbale(const Engine& engine, ConsumableType type);
    /// nullptr before the engine's first Load
    static const Map* dictionary(const Engine& engine);

    /// The engine's map, shared by every database of that engine.
    class Dictionary final : public Service {
    public:
        explicit Dictionary(Engine&) {}
        std::unique_ptr<Map> map;  ///< nullptr until the first Load
    };
};

}  // namespace ju::runner
