// `jumpup save load FILE` and `jumpup save new FILE`: the runner's save file as the game reads
// and writes it, printed as JSON.

#include <cstdio>
#include <filesystem>
#include <string>

#include "commands.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/fileio.h"
#include "runner/data/player_data.h"
#include "runner/data/player_data_json.h"

namespace {

struct SaveOptions {
    std::string file;
    uint64_t seed = 0;
};

int runSave(const SaveOptions& options, bool fresh) {
    namespace fs = std::filesystem;
    const fs::path file(options.file);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "jumpup save: the folder '%s' of '%s' does not exist or is not a folder\n",
                     folder.string().c_str(), options.file.c_str());
        return jumpup::k_exitFailed;
    }
    // Loading may rewrite the file and a new save always does: a folder that takes no file is
    // said at once rather than printed as if saved.
    std::string problem;
    if (!ju::folderIsWritable(folder, &problem)) {
        std::fprintf(stderr, "jumpup save: %s\n", problem.c_str());
        return jumpup::k_exitFailed;
    }
    // One game per folder: a running game's save is not written under it.
    ju::DataFolderLock lock;
    if (lock.acquire(folder, &problem) == ju::DataFolderLock::Result::InUse) {
        std::fprintf(stderr, "jumpup save: %s; close it first\n", problem.c_str());
        return jumpup::k_exitFailed;
    }
    if (lock.owned()) ju::removeLeftoverTemporaries(folder, {file.filename().string()});
    ju::Engine engine(ju::EngineConfig{ju::GameTime::k_framesPerSecond, options.seed});
    engine.app().setPersistentDataPath(folder);
    // No frames run here, so the catalogues would never finish loading: they are left out.
    if (fresh)
        ju::runner::PlayerData::Bind(engine, file).NewSave();
    else
        ju::runner::PlayerData::Create(engine, file);
    const std::string json = ju::runner::PlayerDataToJson(ju::runner::PlayerData::instance(engine));
    std::printf("%s\n", json.c_str());
    // The error itself is logged already.
    return engine.app().writeFailures() > 0 ? jumpup::k_exitFailed : jumpup::k_exitOk;
}

jumpup::Command addOne(CLI::App& save, const char* name, const char* description, SaveOptions& options) {
    CLI::App* sub = save.add_subcommand(name, description);
    sub->add_option("FILE", options.file, "the save file")->required();
    sub->add_option("--seed", options.seed, "seed of the random draws (new missions)")
        ->check(jumpup::nonNegativeWhole());
    return {sub, nullptr};
}

}  // namespace

jumpup::Command jumpup::addSaveCommand(CLI::App& app) {
    static SaveOptions s_load;
    static SaveOptions s_new;
    CLI::App* save = app.add_subcommand("save", "Read or write the runner's save file and print it as JSON");
    save->require_subcommand(1);
    CLI::App* load =
        addOne(*save, "load", "Load FILE as the game does (it may be rewritten) and print it", s_load).subcommand;
    CLI::App* fresh = addOne(*save, "new", "Write a new save to FILE and print it", s_new).subcommand;
    return jumpup::Command{save, [load, fresh]() {
                               if (load->parsed()) return runSave(s_load, false);
                               if (fresh->parsed()) return runSave(s_new, true);
                               return k_exitFailed;
                           }};
}
