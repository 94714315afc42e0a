#pragma once
// Where the game finds the content it ships (content/: the streaming assets with the runner's
// asset bundles, and the example scenarios). The places, in order:
//   1. the folder the player named (`--content DIR`): when given, the only place looked at;
//   2. $JUMPUP_CONTENT, when set and not empty;
//   3. the installed folder, <prefix>/share/jumpup/content, found from the executable's own
//      folder (<prefix>/bin), so an installed tree can be moved as a whole;
//   4. the source tree's content/ that the build was configured from, so a build folder
//      anywhere runs from the tree it was built from.
// A folder holds the content when streaming/AssetBundles/<platform>/manifest.json is a file in
// it. When none does, the error is one line naming every place that was looked at.

#include <filesystem>
#include <optional>
#include <string>

namespace ju {

struct ContentSearch {
    /// `--content DIR`, when given
    std::optional<std::filesystem::path> chosen;
    /// the value of JUMPUP_CONTENT ("" when unset or empty)
    std::string environment;
    /// the running executable (empty when unknown)
    std::filesystem::path executable;
    /// the installed content's folder relative to the executable's ("../share/jumpup/content")
    std::filesystem::path installedFromExecutable;
    /// the source tree's content/ known when the build was configured (empty: none)
    std::filesystem::path buildTree;
};

struct ContentFound {
    /// the content folder; empty when none was found
    std::filesystem::path folder;
    /// when none was found: the one line saying so and naming every place looked at
    std::string error;

    bool found() const { return !folder.empty(); }
    /// the streaming assets inside the content folder (empty when none was found)
    std::filesystem::path streamingAssets() const { return found() ? folder / "streaming" : std::filesystem::path(); }
};

/// true when `folder` holds the shipped content (its bundle manifest is a file)
bool holdsShippedContent(const std::filesystem::path& folder);

/// Looks in the places above, in order; the first that holds the content wins.
ContentFound findContent(const ContentSearch& search);

}  // namespace ju
