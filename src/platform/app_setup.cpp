#include "platform/app_setup.h"

#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/fileio.h"

namespace ju {

namespace {

/// the engine's hold on its data folder, kept as long as the engine lives
struct DataFolderOwnership final : Service {
    explicit DataFolderOwnership(Engine&) {}
    DataFolderLock lock;
};

constexpr const char* k_prefsFile = "prefs.json";

}  // namespace

bool openDataFolder(Engine& engine, const std::filesystem::path& folder, std::string* error, SharedDataFolder shared) {
    if (!ensureFolder(folder, error)) return false;
    std::string problem;
    DataFolderLock& lock = engine.service<DataFolderOwnership>().lock;
    switch (lock.acquire(folder, &problem)) {
        case DataFolderLock::Result::Owned:
            // No other game writes here now: whatever temporaries are left were killed midway.
            removeLeftoverTemporaries(folder, {k_prefsFile, "save.bin"});
            break;
        case DataFolderLock::Result::InUse:
            if (shared == SharedDataFolder::Refuse) {
                if (error) *error = problem + "; close it first";
                return false;
            }
            engine.log().error(problem + ": playing on in memory, nothing is saved in this session");
            engine.app().refuseWrites(problem);
            break;
        case DataFolderLock::Result::Failed:
            // A read-only folder takes no lock file: nothing can be written anyway, and each
            // writer says so when it fails.
            engine.log().warning(problem + "; the data folder is used without a lock");
            break;
    }
    engine.prefs().open(folder / k_prefsFile, engine.log());
    engine.analytics().open(folder, engine.log());
    const std::string& refused = engine.app().writesRefused();
    if (!refused.empty()) {
        // The folder's line said it all: one line, not one per file.
        engine.prefs().refuseWrites(refused, true);
        engine.analytics().refuseWrites(refused, true);
    }
    engine.app().setPersistentDataPath(folder);
    return true;
}

std::string unsavedData(Engine& engine) {
    std::string unsaved;
    auto add = [&](bool failed, const char* what) {
        if (!failed) return;
        if (!unsaved.empty()) unsaved += ", ";
        unsaved += what;
    };
    add(engine.prefs().writeFailing(), "the preferences");
    add(engine.analytics().writeFailed(), "analytics");
    add(engine.app().writeFailures() > 0, "the runner's save");
    return unsaved;
}

}  // namespace ju
