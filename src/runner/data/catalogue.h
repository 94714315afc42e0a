#pragma once
// A catalogue of templates loaded from asset bundles, keyed by a name field of their component
// (characters by characterName, themes by themeName). Filled once per process, then only read.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset_bundles.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/sequence.h"

namespace ju::runner {

template <class T, std::string T::*Key>
class Catalogue {
public:
    using Map = std::map<std::string, T*, std::less<>>;

    /// Loads the asset named `assetName` from every bundle in order and adds each template that
    /// has a T under its name. A second load after the map exists waits for the first one to end
    /// and then only sets loaded. Two entries of one name stop the load with an error.
    static Sequence LoadDatabase(Engine& engine, std::vector<std::string> bundles, std::string assetName) {
        engine.service<Link>();
        if (s_Map) {
            if (s_Loading) co_await until([] { return !s_Loading; });
            s_Loaded = true;
            co_return;
        }
        s_Map = std::make_unique<Map>();
        s_Engine = &engine;
        s_Loading = true;
        auto& bundlesManager = engine.service<AssetBundleManager>();
        for (const auto& bundle : bundles) {
            auto op = bundlesManager.loadAssetAsync(bundle, assetName);
            co_await until([&op] { return op->isDone; });
            if (!op->asset) continue;  // the manager has logged why
            T* item = op->asset->getComponent<T>();
            if (!item) continue;
            if (!s_Map->emplace(item->*Key, item).second) {
                engine.log().error(std::string(T::k_className) + " catalogue: two entries are named '" + item->*Key +
                                   "' (the second in the bundle '" + bundle + "'); the load stops");
                s_Loading = false;
                co_return;
            }
        }
        s_Loading = false;
        s_Loaded = true;
    }

    /// the template of that name, or nullptr
    static T* Get(std::string_view name) {
        if (!s_Map) return nullptr;
        auto it = s_Map->find(name);
        return it == s_Map->end() ? nullptr : it->second;
    }
    static bool loaded() { return s_Loaded; }
    /// nullptr before the first load
    static const Map* dictionary() { return s_Map.get(); }

private:
    // The templates belong to the engine that loaded them: the catalogue empties with it.
    class Link final : public Service {
    public:
        explicit Link(Engine& engine) : m_engine(engine) {}
        ~Link() override {
            if (s_Engine != &m_engine) return;
            s_Map.reset();
            s_Loaded = false;
            s_Loading = false;
            s_Engine = nullptr;
        }

    private:
        Engine& m_engine;
    };

    static inline std::unique_ptr<Map> s_Map;
    static inline bool s_Loaded = false;
    static inline bool s_Loading = false;
    static inline Engine* s_Engine = nullptr;
};

}  // namespace ju::runner
