#include "platform/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace ju {

namespace {

std::optional<std::filesystem::path> envPath(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& cliDir) {
    if (cliDir && !cliDir->empty()) return *cliDir;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const auto xdg = envPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "jumpup";
    if (const auto home = envPath("HOME")) return *home / ".local" / "share" / "jumpup";
    return "jumpup-data";
}

bool ensureFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    if (error) {
        *error = "cannot make the data folder '" + folder.string() + "'";
        *error += ec ? ": " + ec.message() : std::string(": something else is in its place");
    }
    return false;
}

std::filesystem::path streamingAssetsFolder(const std::filesystem::path& executablePath) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(executablePath, ec).parent_path();
    if (ec) return {};
    for (;;) {
        std::filesystem::path candidate = dir / "content" / "streaming";
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
        const std::filesystem::path parent = dir.parent_path();
        if (parent == dir) return {};
        dir = parent;
    }
}

}  // namespace ju
