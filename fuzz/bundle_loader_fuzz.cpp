// Feeds arbitrary text to the asset-bundle loader, as the manifest and as a bundle whose every
// asset (and one that is not there) is loaded into a template and copied once, with the runner's
// own component builders. Each load must finish with a template or a message, never crash,
// hang or leak, and every bundle name the manifest lets through must stay inside its folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset_bundles.h"
#include "platform/engine.h"
#include "platform/json_read.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "runner/content/asset_bundles_database_handler.h"

namespace {

struct World {
    World() {
        engine.log().setEcho(false);
        engine.registerScene("Fuzz", [](ju::Scene&) {});
        engine.loadScene("Fuzz");
        engine.applyPendingSceneChanges();
        engine.runFrame();  // frame 0: a request is completed on a frame after its own
        const std::filesystem::path shm("/dev/shm");
        folder = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
                 ("jumpup-bundle-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ju::Engine engine;
    std::filesystem::path folder;
};

World& world() {
    static World w;
    return w;
}

void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    writeFile(w.folder / "manifest.json", data, size);
    writeFile(w.folder / "b.json", data, size);

    // A fresh manager each time, so no bundle stays cached from an earlier input.
    ju::AssetBundleManager manager(w.engine);
    ju::runner::AssetBundlesDatabaseHandler::RegisterComponents(manager);
    manager.setBaseDownloadingURL(w.folder);

    auto init = manager.initialize();
    std::vector<std::shared_ptr<ju::AssetLoadOperation>> loads;
    loads.push_back(manager.loadAssetAsync("b", "not in the bundle"));
    const ju::JsonRead read = ju::readJson(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto& json = read.value;
    if (json.is_object()) {
        const auto assets = json.find("assets");
        if (assets != json.end() && assets->is_object())
            for (auto it = assets->begin(); it != assets->end() && loads.size() < 9; ++it)
                loads.push_back(manager.loadAssetAsync("b", it.key()));
    }
    w.engine.runFrame();

    if (!init->isDone || (!init->ok && init->error.empty())) std::abort();
    for (const std::string& name : manager.allAssetBundles())
        if (!ju::AssetBundleManager::isSafeBundleName(name)) std::abort();
    std::vector<ju::Object*> made;
    for (const auto& load : loads) {
        if (!load->isDone || (load->asset == nullptr) == load->error.empty()) std::abort();
        if (!load->asset) continue;
        made.push_back(load->asset);
        made.push_back(&w.engine.instantiate(*load->asset));
    }
    if (loads.front()->asset) std::abort();
    for (ju::Object* object : made) object->destroy();
    w.engine.runFrame();
    return 0;
}
