#include "platform/content_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace ju {
namespace {

namespace fs = std::filesystem;

/// a content folder with the one file that marks it
fs::path makeContent(const fs::path& folder) {
    fs::create_directories(folder / "streaming" / "AssetBundles" / "Linux");
    test::writeText(folder / "streaming" / "AssetBundles" / "Linux" / "manifest.json", R"({"bundles": []})");
    return folder;
}

// An installed tree (<prefix>/bin/jumpup beside <prefix>/share/jumpup/content), a named folder, the
// environment's and a build's source tree: each place wins over the ones after it, and a place
// without the manifest is passed over.
TEST(ContentFolderTest, ThePlacesAreTriedInOrder) {
    test::TempFolder dir;
    const fs::path prefix = dir / "prefix";
    fs::create_directories(prefix / "bin");
    const fs::path installed = prefix / "share" / "jumpup" / "content";
    const fs::path chosen = makeContent(dir / "chosen");
    const fs::path fromEnvironment = makeContent(dir / "env");
    const fs::path source = makeContent(dir / "src" / "content");

    ContentSearch search;
    search.executable = prefix / "bin" / "jumpup";
    search.installedFromExecutable = "../share/jumpup/content";
    search.buildTree = source;
    EXPECT_EQ(findContent(search).folder, source) << "nothing installed yet: the source tree";

    makeContent(installed);
    EXPECT_EQ(findContent(search).folder, installed) << "an install comes before the source tree";

    search.environment = fromEnvironment.string();
    EXPECT_EQ(findContent(search).folder, fromEnvironment);
    EXPECT_EQ(findContent(search).streamingAssets(), fromEnvironment / "streaming");

    search.chosen = chosen;
    EXPECT_EQ(findContent(search).folder, chosen);

    // the relative "../share" is folded away; a folder with an empty manifest folder is no content
    fs::remove(installed / "streaming" / "AssetBundles" / "Linux" / "manifest.json");
    search.chosen.reset();
    search.environment.clear();
    EXPECT_EQ(findContent(search).folder, source);
}

TEST(ContentFolderTest, NoContentNamesEveryPlaceLookedAt) {
    test::TempFolder dir;
    ContentSearch search;
    search.environment = (dir / "env").string();
    search.executable = dir / "prefix" / "bin" / "jumpup";
    search.installedFromExecutable = "../share/jumpup/content";
    search.buildTree = dir / "moved-away" / "content";
    const ContentFound none = findContent(search);
    EXPECT_FALSE(none.found());
    EXPECT_TRUE(none.streamingAssets().empty());
    for (const fs::path& place :
         {dir / "env", dir / "prefix" / "share" / "jumpup" / "content", dir / "moved-away" / "content"})
        EXPECT_NE(none.error.find("'" + place.string() + "'"), std::string::npos) << place << " in: " << none.error;
    EXPECT_NE(none.error.find("streaming/AssetBundles/Linux/manifest.json"), std::string::npos) << none.error;
    EXPECT_EQ(none.error.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(none.error.find("''"), std::string::npos) << "no empty path: " << none.error;

    // a chosen folder is the only place looked at: the others are not tried behind its back
    makeContent(dir / "moved-away" / "content");
    search.chosen = dir / "typo";
    const ContentFound chosenOnly = findContent(search);
    EXPECT_FALSE(chosenOnly.found());
    EXPECT_NE(chosenOnly.error.find("--content '" + (dir / "typo").string() + "'"), std::string::npos)
        << chosenOnly.error;
    EXPECT_EQ(chosenOnly.error.find("moved-away"), std::string::npos) << chosenOnly.error;

    // nothing known at all (a copied executable of a build with no tree): still a sentence
    const ContentFound nowhere = findContent(ContentSearch{});
    EXPECT_FALSE(nowhere.found());
    EXPECT_NE(nowhere.error.find("--content DIR"), std::string::npos) << nowhere.error;
}

}  // namespace
}  // namespace ju
