// Feeds arbitrary content to the runner as a whole: a manifest and the bundles it may name. The
// input is the manifest's text, then each bundle after a line "@@ <bundle name>" (seeded with
// the shipped content). The game's catalogue load, as a new player's first start runs it, must
// settle within a few frames of the bundles it reads, and agree with `jumpup content check`:
// content the check passes loads both catalogues, and a catalogue that stops names one of the
// check's errors.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset_bundles.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/data/character_database.h"
#include "runner/run/sequence_runner.h"
#include "runner/run/theme_database.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t k_MaxBundles = 12;

fs::path root() {
    static const fs::path folder = [] {
        const fs::path shm("/dev/shm");
        return (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
               ("jumpup-content-fuzz-" + std::to_string(::getpid()));
    }();
    return folder;
}

void writeFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

/// the bundle folder written from the input; returns how many bundles it holds
size_t writeContent(const fs::path& folder, std::string_view input) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    constexpr std::string_view k_Marker = "\n@@ ";
    size_t at = input.find(k_Marker);
    writeFile(folder / "manifest.json", input.substr(0, at));
    size_t bundles = 0;
    while (at != std::string_view::npos && bundles < k_MaxBundles) {
        const size_t nameStart = at + k_Marker.size();
        const size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos) break;
        const std::string name(input.substr(nameStart, nameEnd - nameStart));
        at = input.find(k_Marker, nameEnd);
        const std::string_view text = input.substr(nameEnd + 1, at == std::string_view::npos ? at : at - nameEnd - 1);
        // Only names a bundle may have become files: the loader's own guard is the bundle fuzzer's.
        if (name.size() > 64 || !ju::AssetBundleManager::isSafeBundleName(name) ||
            name.find("//") != std::string::npos || name.back() == '/' || name.find("/./") != std::string::npos ||
            name.rfind("./", 0) == 0)
            continue;
        std::error_code ec;
        if (fs::is_directory(folder / (name + ".json"), ec)) continue;
        writeFile(folder / (name + ".json"), text);
        ++bundles;
    }
    return bundles;
}

std::vector<std::string> checkErrors(const fs::path& folder) {
    ju::Engine engine;
    engine.log().setEcho(false);
    engine.registerScene("Check", [](ju::Scene&) {});
    engine.loadScene("Check");
    engine.applyPendingSceneChanges();
    auto& manager = engine.service<ju::AssetBundleManager>();
    ju::runner::AssetBundlesDatabaseHandler::RegisterComponents(manager);
    manager.setBaseDownloadingURL(folder);
    std::vector<std::string> errors = manager.checkAll();
    for (auto& e : ju::runner::AssetBundlesDatabaseHandler::Check(manager)) errors.push_back(std::move(e));
    return errors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path streaming = root() / "streaming";
    const fs::path folder = streaming / "AssetBundles" / ju::AssetBundleManager::platformName();
    const size_t bundles = writeContent(folder, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> errors = checkErrors(folder);

    ju::Engine engine;
    engine.log().setEcho(false);
    engine.app().setStreamingAssetsPath(streaming);
    engine.registerScene("Game", [](ju::Scene&) {});
    engine.loadScene("Game");
    engine.applyPendingSceneChanges();
    using ju::runner::CharacterDatabase;
    using ju::runner::ThemeDatabase;
    ju::runner::SequenceRunner::StartStaticSequence(engine,
                                                    ju::runner::AssetBundlesDatabaseHandler::LoadSequence(engine));
    auto settled = [&engine] {
        return (CharacterDatabase::loaded(engine) || !CharacterDatabase::failure(engine).empty()) &&
               (ThemeDatabase::loaded(engine) || !ThemeDatabase::failure(engine).empty());
    };
    // one frame for the manifest and one a bundle, with room to spare
    for (size_t frame = 0; frame < bundles + 8 && !settled(); ++frame) engine.runFrame();
    if (!settled()) std::abort();  // neither loaded nor stopped: a hang
    const bool loaded = CharacterDatabase::loaded(engine) && ThemeDatabase::loaded(engine);
    const std::string failure = CharacterDatabase::failure(engine) + ThemeDatabase::failure(engine);
    if (errors.empty() && !loaded) std::abort();  // the check passed content the game refuses
    if (!loaded) {
        bool named = false;
        for (const auto& e : errors) named = named || failure.find(e) != std::string::npos;
        if (!named) std::abort();  // the game stops for a reason the check does not give
    }
    return 0;
}
