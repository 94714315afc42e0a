#pragma once
// Asset bundles: content files shipped under the streaming-assets folder in
// "AssetBundles/<platform>/". The folder holds "manifest.json" ({"bundles": [names]}) and one
// "<bundle name>.json" a bundle ({"assets": {asset name: object}}). An object asset describes a
// template tree: {"name", "components": [{"type", "fields"}], "children": [objects]}; each
// component type is made by a builder the game registers. Loads complete on a later frame, so a
// sequence awaits them: co_await until([op] { return op->isDone; }).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine.h"
#include "platform/object.h"

namespace ju {

class Component;
class Object;

struct AssetBundleInitOperation : AsyncOperation {
    bool ok = false;
    std::string error;  ///< empty when ok
};

struct AssetLoadOperation : AsyncOperation {
    /// The template made from the asset: an inactive root kept across scene loads. nullptr when
    /// the load failed.
    Object* asset = nullptr;
    std::string error;  ///< empty on success
};

/// Adds a component of one type to a template object from its JSON fields. Returns the
/// component, or nullptr with `error` set (the field and what was wrong).
using AssetComponentBuilder = std::function<Component*(Object& object, const nlohmann::json& fields, std::string& error)>;

class AssetBundleManager final : public Service, public Subsystem {
public:
    explicit AssetBundleManager(Engine& engine);
    ~AssetBundleManager() override;

    /// the folder name of this build's platform under "AssetBundles/"
    static std::string platformName();
    /// A name that stays inside the bundle folder: not empty, not absolute, no ".." component.
    static bool isSafeBundleName(std::string_view name);

    /// the bundle folder (streaming assets + "/AssetBundles/" + platform + "/")
    void setBaseDownloadingURL(std::filesystem::path folder) { m_base = std::move(folder); }
    const std::filesystem::path& baseDownloadingURL() const { return m_base; }

    /// Reads the manifest on the next frame. Failures are logged and reported on the operation.
    std::shared_ptr<AssetBundleInitOperation> initialize();
    /// every bundle name of the manifest, in its order (empty before initialize completes)
    const std::vector<std::string>& allAssetBundles() const { return m_bundleNames; }

    /// Loads an object asset from a bundle on the next frame. An unsafe bundle name, a missing
    /// bundle or asset, or a bad field is logged with the bundle and asset names and reported
    /// on the operation.
    std::shared_ptr<AssetLoadOperation> loadAssetAsync(std::string bundleName, std::string assetName);

    /// Registers the builder of a component type; a later registration of that type replaces it.
    void registerComponent(std::string type, AssetComponentBuilder builder);
    /// Registers T (a ComponentOf<T>) with the builder that sets its plain fields by name.
    template <class T>
    void registerComponent() {
        registerComponent(T::k_className, [](Object& object, const nlohmann::json& fields, std::string& error) -> Component* {
            T& component = object.addComponent<T>();
            return readFieldsFromJson(component, fields, error) ? &component : nullptr;
        });
    }

    /// Sets a component's bool, int, float, string, 3-vector and colour fields from the JSON
    /// object's members of the same names ([x, y, z] and [r, g, b, a] for vectors); fields the
    /// JSON does not name keep their defaults. False with `error` naming the first bad field.
    static bool readFieldsFromJson(Component& component, const nlohmann::json& fields, std::string& error);

    /// called by the loop once per frame in the input slot: completes the requests of earlier frames
    void onInput() override;

private:
    struct Request;
    void complete(Request& request);
    void completeInitialize(AssetBundleInitOperation& op);
    void completeLoad(const std::string& bundleName, const std::string& assetName, AssetLoadOperation& op);
    /// the parsed bundle file, read once; nullptr with `error` set when it cannot be used
    const nlohmann::json* bundle(const std::string& name, std::string& error);
    Object* build(const nlohmann::json& description, Object* parent, std::string& error);

    Engine& m_engine;
    std::filesystem::path m_base;
    std::vector<std::string> m_bundleNames;
    std::vector<std::unique_ptr<Request>> m_requests;
    std::map<std::string, std::unique_ptr<nlohmann::json>> m_bundles;
    std::map<std::string, AssetComponentBuilder, std::less<>> m_builders;
};

}  // namespace ju
