#pragma once
// Asset bundles: content files shipped under the streaming-assets folder in
// "AssetBundles/<platform>/". The folder holds "manifest.json" ({"bundles": [names]}) and one
// "<bundle name>.json" a bundle:
//
//   {"clips": {"coin": 0.25},                  sound clips the bundle's sources play (length, s)
//    "assets": {"name": object, ...}}          templates, each an object tree
//
// An object: {"name", "active", "position": [x, y, z], "rotation": [Euler degrees],
// "scale", "layer": 9 or "Obstacle", "tag", "components": [...], "children": [objects]}. A
// component: {"type": class name, "fields": {name: value}} plus, for a few engine components,
// their own keys ("shape" of a ShapeRenderer, "clip" of an AudioSource or LegacyAnimation, the
// state machine "controller" of an Animator). Fields are set through the components' own field
// lists: numbers, strings, booleans, [x, y, z], [r, g, b, a], lists as arrays, records as
// objects, and references as {"path": "Child/Grandchild"} (an object of the same template,
// "" for its root) or {"asset": "name"} (another template of the same bundle).
//
// A bundle is built whole on its first load: every template, dormant (inactive, kept across
// scene loads). Anything wrong refuses the whole bundle, with an error naming the bundle, the
// object path, the component and the field: an unknown class, field, path or asset, a value of
// the wrong type or out of its field's range (a whole number beyond 32 bits, a float beyond a
// float's), a key given twice in one JSON object, objects nested deeper than 64, templates
// referring to templates deeper than 16 or in a cycle, a clip or an exit time that is not finite
// or lasts more than an hour, a state speed not above 0 or above 100 (or taken from a parameter
// the game never sets whose default is), a transition condition on a parameter the game never
// sets, a file reached through a symlink or a name leading outside
// the bundle folder, and content the game's own checks refuse. Loads complete on a later frame,
// so a sequence awaits them: co_await until([op] { return op->isDone; }).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animator.h"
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

/// A game's own check of a component once its fields are set: "" when it can work, else what is wrong.
using ComponentCheck = std::function<std::string(const Component&)>;

class AssetBundleManager final : public Service, public Subsystem {
public:
    /// objects nested deeper than this refuse their bundle
    static constexpr int k_MaxDepth = 64;
    /// templates naming templates ({"asset": ...}) in a chain longer than this refuse their bundle
    static constexpr int k_MaxAssetDepth = 16;
    /// the longest clip, and the latest exit time, content may give (s)
    static constexpr double k_MaxClipSeconds = 3600.0;
    /// the fastest an animation state may play (times its clip's own speed)
    static constexpr double k_MaxStateSpeed = 100.0;
    /// the most particles an emitter may keep alive at once
    static constexpr int k_MaxParticles = 10000;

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
    /// whether the last read of the manifest succeeded
    bool manifestRead() const { return m_manifestRead; }

    /// Loads an object asset from a bundle on the next frame. An unsafe bundle name, a missing
    /// or refused bundle, or a missing asset is logged with the bundle and asset names and
    /// reported on the operation.
    std::shared_ptr<AssetLoadOperation> loadAssetAsync(std::string bundleName, std::string assetName);

    /// Loads the manifest and builds every bundle it names now, the way the game loads them;
    /// returns every error (empty when all is well). Needs a loaded scene.
    std::vector<std::string> checkAll();
    /// Builds a bundle now (once; later calls give the same result): nullptr with `error` set when refused.
    const std::map<std::string, Object*, std::less<>>* loadBundle(const std::string& name, std::string& error);

    /// Teaches content a component class: made by class name, its fields set through its field list.
    template <class T>
    void registerComponent(ComponentCheck check = {}) {
        registerComponentType(
            T::k_className, [](Object& o) -> Component& { return o.addComponent<T>(); }, std::move(check));
    }
    void registerComponentType(std::string type, std::function<Component&(Object&)> make, ComponentCheck check = {});
    /// Names every animation parameter the game's code sets. A transition condition on any other
    /// parameter (one no behaviour of its controller sets either) could never change, so it
    /// refuses its bundle. Until this is called conditions are not checked.
    void setAnimatorParameters(std::vector<std::string> names) { m_animatorParameters = std::move(names); }
    /// Teaches content a behaviour of animation states, by class name.
    template <class T>
    void registerBehaviour() {
        m_behaviours[T::k_className] = [] { return std::make_shared<T>(); };
    }

    /// called by the loop once per frame in the input slot: completes the requests of earlier frames
    void onInput() override;

private:
    struct Request;
    struct Bundle;
    struct Build;
    struct ComponentType {
        std::function<Component&(Object&)> make;
        ComponentCheck check;
    };
    void complete(Request& request);
    void completeInitialize(AssetBundleInitOperation& op);
    void completeLoad(const std::string& bundleName, const std::string& assetName, AssetLoadOperation& op);
    /// the file's text when it lies inside the bundle folder and no symlink leads to it
    bool readContained(const std::filesystem::path& relative, std::string& text, std::string& error) const;
    bool readManifest(std::string& error);

    Engine& m_engine;
    std::filesystem::path m_base;
    std::vector<std::string> m_bundleNames;
    /// names of the manifest the game skips (leading outside the folder): errors for checkAll
    std::vector<std::string> m_skippedNames;
    std::vector<std::string> m_animatorParameters;
    bool m_manifestRead = false;
    std::vector<std::unique_ptr<Request>> m_requests;
    std::map<std::string, std::unique_ptr<Bundle>, std::less<>> m_bundles;
    std::map<std::string, ComponentType, std::less<>> m_types;
    std::map<std::string, std::function<std::shared_ptr<StateMachineBehaviour>()>, std::less<>> m_behaviours;

    friend struct Build;
};

}  // namespace ju
