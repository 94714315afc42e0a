/*
 * Turns the search settings into an ordered list of labelled folders, then probes each for the
 * manifest on disk. The same list feeds the error text, so the message names just the folders that
 * were tested. File system errors count as "not found" rather than being thrown.
 */
#include "platform/content_folder.h"

#include <vector>

#include "platform/asset_bundles.h"

namespace ju {

namespace fs = std::filesystem;

namespace {

/// the manifest that marks a content folder, relative to it
fs::path manifestInside() {
    return fs::path("streaming") / "AssetBundles" / AssetBundleManager::platformName() / "manifest.json";
}

/// absolute and without "." or ".." steps, so a message names the folder plainly
fs::path plain(const fs::path& p) {
    std::error_code ec;
    // If this fails, the path is used as given; normalising is purely textual, so symbolic links
    // are not resolved.
    const fs::path absolute = fs::absolute(p, ec);
    return (ec ? p : absolute).lexically_normal();
}

struct Place {
    const char* what;
    fs::path folder;
};

}  // namespace

bool holdsShippedContent(const fs::path& folder) {
    std::error_code ec;
    // An empty folder would make the manifest path relative to the working directory, hence the
    // first test.
    return !folder.empty() && fs::is_regular_file(folder / manifestInside(), ec);
}

ContentFound findContent(const ContentSearch& search) {
    std::vector<Place> places;
    if (search.chosen) {
        places.push_back({"--content", plain(*search.chosen)});
    } else {
        if (!search.environment.empty()) places.push_back({"JUMPUP_CONTENT", plain(search.environment)});
        // For example, /opt/j/bin/game with "../share/jumpup/content" gives
        // /opt/j/share/jumpup/content.
        if (!search.executable.empty() && !search.installedFromExecutable.empty())
            places.push_back(
                {"installed", plain(plain(search.executable).parent_path() / search.installedFromExecutable)});
        if (!search.buildTree.empty()) places.push_back({"source tree", plain(search.buildTree)});
    }
    for (const Place& place : places)
        if (holdsShippedContent(place.folder)) return {place.folder, {}};

    std::string error = "cannot find the game's content (a folder with " + manifestInside().generic_string() + ")";
    if (places.empty()) return {{}, error + "; there is no place to look: name one with --content DIR"};
    error += "; looked in";
    for (size_t i = 0; i < places.size(); ++i)
        error += std::string(i == 0 ? " " : ", ") + places[i].what + " '" + places[i].folder.string() + "'";
    return {{}, error};
}

}  // namespace ju
