// The two halves of scripts/crash-safety. `write-prefs DIR` and `write-save DIR` rewrite the
// preferences store or the runner's save in DIR as fast as they can, each version a little
// different, through the engine's file writer thread, until they are killed. `check-prefs DIR` and `check-save DIR`
// then read the file as the game does and say whether it is one whole version (exit 0, "whole N"), missing (exit 3) or
// damaged (exit 1), touching nothing. Every version pads itself with 64 KiB of one letter chosen by its number, so a
// file put together from two versions cannot pass as either.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/fileio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "runner/data/player_data.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t k_padding = 64 * 1024;

std::string padding(int32_t version) { return std::string(k_padding, static_cast<char>('a' + version % 26)); }

int report(int status, const std::string& text) {
    std::printf("%s\n", text.c_str());
    return status;
}

// Both write as the game does: each "frame" hands its save to the writer thread, which replaces
// the file while the next versions are made.
int writePrefs(const fs::path& folder) {
    ju::Engine engine;
    engine.log().setEcho(false);
    engine.fileWriter().startThread();
    ju::Prefs& prefs = engine.prefs();
    prefs.open(folder / "prefs.json", engine.log());
    for (int32_t version = prefs.getInt("version") + 1;; ++version) {
        prefs.setInt("version", version);
        prefs.setString("padding", padding(version));
        prefs.flush();
        engine.fileWriter().endFrame();
    }
}

int writeSave(const fs::path& folder) {
    ju::Engine engine;
    engine.log().setEcho(false);
    engine.fileWriter().startThread();
    ju::runner::PlayerData& data = ju::runner::PlayerData::Bind(engine, folder / "save.bin");
    for (int32_t version = 1;; ++version) {
        data.coins = version;
        data.characterAccessories.assign(1, padding(version));
        data.Save();
        engine.fileWriter().endFrame();
    }
}

int checkPrefs(const fs::path& folder) {
    const ju::DataFileRead file = ju::readDataFile(folder / "prefs.json", ju::DataFileKind::Preferences);
    if (file.status == ju::DataFileRead::Status::Missing) return report(3, "missing");
    if (!file.ok()) return report(1, "damaged: it " + file.problem);
    ju::Prefs prefs;
    std::string problem;
    if (!prefs.load(file.bytes, &problem)) return report(1, "damaged: it " + problem);
    const int32_t version = prefs.getInt("version");
    if (prefs.getString("padding") != padding(version))
        return report(1, "damaged: version " + std::to_string(version) + " with another's padding");
    return report(0, "whole " + std::to_string(version));
}

int checkSave(const fs::path& folder) {
    const ju::DataFileRead file = ju::readDataFile(folder / "save.bin", ju::DataFileKind::Save);
    if (file.status == ju::DataFileRead::Status::Missing) return report(3, "missing");
    if (!file.ok()) return report(1, "damaged: it " + file.problem);
    ju::runner::PlayerData::ReadError error;
    const auto record = ju::runner::PlayerData::Parse(file.bytes, error, nullptr);
    if (!record) return report(1, "damaged at byte " + std::to_string(error.offset) + ": " + error.what);
    if (record->characterAccessories != std::vector<std::string>{padding(record->coins)})
        return report(1, "damaged: version " + std::to_string(record->coins) + " with another's padding");
    return report(0, "whole " + std::to_string(record->coins));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 3 ? argv[1] : "";
    const fs::path folder = argc == 3 ? argv[2] : "";
    if (mode == "write-prefs") return writePrefs(folder);
    if (mode == "write-save") return writeSave(folder);
    if (mode == "check-prefs") return checkPrefs(folder);
    if (mode == "check-save") return checkSave(folder);
    std::fprintf(stderr, "usage: jumpup_crash_writer write-prefs|write-save|check-prefs|check-save DIR\n");
    return 2;
}
