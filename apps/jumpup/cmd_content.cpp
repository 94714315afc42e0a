// `jumpup content check [DIR]`: loads every bundle of a bundle folder the way the game does and
// prints each error with its bundle and object path; exit status 1 on any error, and when no DIR
// is named and the shipped content cannot be found.

#include <cstdio>
#include <filesystem>
#include <string>

#include "commands.h"
#include "platform/asset_bundles.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/content/content_types.h"

namespace {

int runCheck(const std::string& folderOption) {
    namespace fs = std::filesystem;
    fs::path folder = folderOption;
    if (folder.empty()) {
        const ju::ContentFound shipped = jumpup::shippedContent();
        if (!shipped.found()) {
            std::fprintf(stderr, "jumpup content check: %s\n", shipped.error.c_str());
            return jumpup::k_exitFailed;
        }
        folder = shipped.streamingAssets() / "AssetBundles" / ju::AssetBundleManager::platformName();
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "jumpup content check: '%s' is not a folder\n", folder.string().c_str());
        return jumpup::k_exitUsage;
    }
    ju::Engine engine;
    // Whatever the load logs as an error is an error of the check, printed once like the others.
    ju::LogCapture logged(engine.log());
    engine.registerScene("ContentCheck", [](ju::Scene&) {});
    engine.loadScene("ContentCheck");
    engine.applyPendingSceneChanges();
    auto& manager = engine.service<ju::AssetBundleManager>();
    ju::runner::RegisterRunnerContent(manager);
    manager.setBaseDownloadingURL(folder);
    auto errors = manager.checkAll();
    for (auto& problem : ju::runner::AssetBundlesDatabaseHandler::Check(manager)) errors.push_back(std::move(problem));
    for (const ju::LogRecord& record : logged.records()) {
        if (record.level != ju::LogLevel::Error) {
            std::printf("warning: %s\n", ju::printable(record.message).c_str());
            continue;
        }
        bool given = false;
        for (const auto& error : errors) given = given || record.message.find(error) != std::string::npos;
        if (!given) errors.push_back(record.message);
    }
    for (const auto& error : errors) std::printf("error: %s\n", ju::printable(error).c_str());
    if (!errors.empty()) {
        std::printf("%zu error%s in '%s'\n", errors.size(), errors.size() == 1 ? "" : "s",
                    ju::printable(folder.string()).c_str());
        return jumpup::k_exitFailed;
    }
    std::printf("%zu bundles in '%s': every template loads\n", manager.allAssetBundles().size(),
                folder.string().c_str());
    return jumpup::k_exitOk;
}

}  // namespace

jumpup::Command jumpup::addContentCommand(CLI::App& app) {
    static std::string s_folder;
    CLI::App* content = app.add_subcommand("content", "Check the game's content");
    content->require_subcommand(1);
    CLI::App* check =
        content->add_subcommand("check", "Load every bundle and template as the game does; print each error");
    check->add_option("DIR", s_folder, "bundle folder holding manifest.json (default: the shipped content)");
    return Command{content, [check]() { return check->parsed() ? runCheck(s_folder) : k_exitFailed; }};
}
