#pragma once
// A catalogue of templates loaded from asset bundles, keyed by a name field of their component
// (characters by characterName, themes by themeName). One per engine (an engine service), filled
// once and then only read.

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
class Catalogue final : public Service {
public:
    using Map = std::map<std::string, T*, std::less<>>;

    explicit Catalogue(Engine&) {}

    /// Loads the asset named `assetName` from every bundle in order and adds each template that
    /// has a T under its name. A second load after the map exists waits for the first one to end
    /// and then only sets loaded. The load stops with an error, and the catalogue stays failed (a
    /// later load does not make it loaded), when there is no bundle, a bundle cannot give its
    /// asset or the asset has no T, two entries have one name, or no entry has the name
    /// `required` (what every new player owns). `jumpup content check` gives the same errors.
    static Sequence LoadDatabase(Engine& engine, std::vector<std::string> bundles, std::string assetName,
                                 std::string required) {
        Catalogue& self = engine.service<Catalogue>();
        if (self.m_Map) {
            if (self.m_Loading) co_await until([&self] { return !self.m_Loading; });
            if (self.m_Failure.empty()) self.m_Loaded = true;
            co_return;
        }
        self.m_Map = std::make_unique<Map>();
        self.m_Loading = true;
        auto stop = [&engine, &self](std::string why) {
            self.m_Failure = std::move(why);
            engine.log().error(self.m_Failure);
            self.m_Loading = false;
        };
        if (bundles.empty()) {
            stop(noBundles(assetName));
            co_return;
        }
        auto& bundlesManager = engine.service<AssetBundleManager>();
        for (const auto& bundle : bundles) {
            auto op = bundlesManager.loadAssetAsync(bundle, assetName);
            co_await until([&op] { return op->isDone; });
            // The manager has logged why an asset cannot load; the catalogue says it stops.
            if (!op->asset) {
                std::string refused;
                const bool bundleLoads = bundlesManager.loadBundle(bundle, refused) != nullptr;
                stop(bundleLoads ? missingAsset(bundle, assetName)
                                 : std::string(T::k_className) + " catalogue: " + op->error + "; the load stops");
                co_return;
            }
            if (std::string problem = addEntry(*self.m_Map, bundle, assetName, *op->asset); !problem.empty()) {
                stop(std::move(problem));
                co_return;
            }
        }
        if (std::string problem = requiredEntry(*self.m_Map, required); !problem.empty()) {
            stop(std::move(problem));
            co_return;
        }
        self.m_Loading = false;
        self.m_Loaded = true;
    }

    /// The errors LoadDatabase would stop at, found now with the bundles the manager has built
    /// (a bundle it refuses is its own error, given by checkAll, and is passed over here).
    static std::vector<std::string> Check(AssetBundleManager& manager, const std::vector<std::string>& bundles,
                                          const std::string& assetName, const std::string& required) {
        if (bundles.empty()) return {noBundles(assetName)};
        std::vector<std::string> problems;
        Map map;
        bool refused = false;
        for (const auto& bundle : bundles) {
            std::string error;
            const auto* assets = manager.loadBundle(bundle, error);
            refused = refused || !assets;
            if (!assets) continue;
            auto it = assets->find(assetName);
            if (it == assets->end()) {
                problems.push_back(missingAsset(bundle, assetName));
                continue;
            }
            if (std::string problem = addEntry(map, bundle, assetName, *it->second); !problem.empty())
                problems.push_back(std::move(problem));
        }
        // A refused bundle may hold the entry: its own error is the one to mend first.
        if (problems.empty() && !refused)
            if (std::string problem = requiredEntry(map, required); !problem.empty()) problems.push_back(problem);
        return problems;
    }

    /// the engine's template of that name, or nullptr
    static T* Get(const Engine& engine, std::string_view name) {
        const Map* map = dictionary(engine);
        if (!map) return nullptr;
        auto it = map->find(name);
        return it == map->end() ? nullptr : it->second;
    }
    static bool loaded(const Engine& engine) {
        const Catalogue* self = engine.findService<Catalogue>();
        return self && self->m_Loaded;
    }
    /// why the catalogue could not load ("" unless it failed)
    static std::string failure(const Engine& engine) {
        const Catalogue* self = engine.findService<Catalogue>();
        return self ? self->m_Failure : std::string();
    }
    /// marks the catalogue failed (the bundle list could not be read); it never reports loaded
    static void fail(Engine& engine, std::string reason) {
        Catalogue& self = engine.service<Catalogue>();
        self.m_Failure = std::move(reason);
        self.m_Loaded = false;
    }
    /// nullptr before the engine's first load
    static const Map* dictionary(const Engine& engine) {
        const Catalogue* self = engine.findService<Catalogue>();
        return self ? self->m_Map.get() : nullptr;
    }

private:
    static std::string noBundles(const std::string& assetName) {
        return std::string(T::k_className) + " catalogue: the manifest names no bundle to take the asset '" +
               assetName + "' from";
    }
    static std::string missingAsset(const std::string& bundle, const std::string& assetName) {
        return std::string(T::k_className) + " catalogue: the bundle '" + bundle + "' has no asset '" + assetName + "'";
    }
    /// adds the asset's T under its name: "" when done, else why it cannot be
    static std::string addEntry(Map& map, const std::string& bundle, const std::string& assetName, Object& asset) {
        T* item = asset.getComponent<T>();
        if (!item)
            return std::string(T::k_className) + " catalogue: the asset '" + assetName + "' of the bundle '" + bundle +
                   "' has no " + T::k_className;
        if (!map.emplace(item->*Key, item).second)
            return std::string(T::k_className) + " catalogue: two entries are named '" + item->*Key +
                   "' (the second in the bundle '" + bundle + "'); the load stops";
        return {};
    }
    static std::string requiredEntry(const Map& map, const std::string& required) {
        if (required.empty() || map.count(required)) return {};
        return std::string(T::k_className) + " catalogue: no entry is named '" + required +
               "', which every new player starts with";
    }

    std::unique_ptr<Map> m_Map;
    bool m_Loaded = false;
    bool m_Loading = false;
    std::string m_Failure;
};

}  // namespace ju::runner
