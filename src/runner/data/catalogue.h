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
    /// and then only sets loaded. Two entries of one name stop the load with an error naming the
    /// bundle, and the catalogue stays failed: a later load does not make it loaded.
    static Sequence LoadDatabase(Engine& engine, std::vector<std::string> bundles, std::string assetName) {
        Catalogue& self = engine.service<Catalogue>();
        if (self.m_Map) {
            if (self.m_Loading) co_await until([&self] { return !self.m_Loading; });
            if (self.m_Failure.empty()) self.m_Loaded = true;
            co_return;
        }
        self.m_Map = std::make_unique<Map>();
        self.m_Loading = true;
        auto& bundlesManager = engine.service<AssetBundleManager>();
        for (const auto& bundle : bundles) {
            auto op = bundlesManager.loadAssetAsync(bundle, assetName);
            co_await until([&op] { return op->isDone; });
            if (!op->asset) continue;  // the manager has logged why
            T* item = op->asset->getComponent<T>();
            if (!item) continue;
            if (!self.m_Map->emplace(item->*Key, item).second) {
                self.m_Failure = std::string(T::k_className) + " catalogue: two entries are named '" + item->*Key +
                                 "' (the second in the bundle '" + bundle + "'); the load stops";
                engine.log().error(self.m_Failure);
                self.m_Loading = false;
                co_return;
            }
        }
        self.m_Loading = false;
        self.m_Loaded = true;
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
    std::unique_ptr<Map> m_Map;
    bool m_Loaded = false;
    bool m_Loading = false;
    std::string m_Failure;
};

}  // namespace ju::runner
