// `jumpup content check`: every shipped bundle loads; a broken copy is named with its bundle,
// object and field, and the command fails.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "run_tool.h"
#include "temp_folder.h"

namespace {

const std::string k_shipped = std::string(JUMPUP_SOURCE_DIR) + "/content/streaming/AssetBundles/Linux";

/// the check's output, standard error included
ju::test::ToolRun check(const std::string& folder, const std::filesystem::path& errFile) {
    ju::test::ToolRun run = ju::test::runJumpup("content check '" + folder + "'", errFile);
    run.out += run.err;
    return run;
}

TEST(ContentCheck, EveryShippedBundleLoads) {
    ju::test::TempFolder folder;
    const ju::test::ToolRun run = check(k_shipped, folder / "err.txt");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("every template loads"), std::string::npos) << run.out;
}

TEST(ContentCheck, ABrokenTemplateIsNamedAndFailsTheCheck) {
    ju::test::TempFolder folder;
    std::filesystem::copy(k_shipped, folder.path() / "bundles", std::filesystem::copy_options::recursive);
    const auto day = folder.path() / "bundles" / "themes" / "day.json";
    std::stringstream text;
    text << std::ifstream(day).rdbuf();
    std::string content = text.str();
    // the straight segment's path loses its parent: the reference leads nowhere
    const std::string from = R"("pathParent": {
       "path": "Path"
      })";
    const size_t at = content.find(from);
    ASSERT_NE(at, std::string::npos);
    content.replace(at, from.size(), R"("pathParent": {"path": "Pth"})");
    std::ofstream(day, std::ios::trunc) << content;

    const ju::test::ToolRun run = check((folder.path() / "bundles").string(), folder / "err.txt");
    EXPECT_EQ(run.status, 1) << run.out;
    for (const char* piece : {"'themes/day'", "component TrackSegment", "field 'pathParent'", "'Pth'"})
        EXPECT_NE(run.out.find(piece), std::string::npos) << piece << " in: " << run.out;
    EXPECT_EQ(run.out.find("'themes/nighttime'"), std::string::npos) << "the other bundles load: " << run.out;
}

TEST(ContentCheck, AManifestNameTheGameSkipsFailsTheCheck) {
    // The game plays on without a bundle named outside the folder; the check still fails on it.
    ju::test::TempFolder folder;
    std::filesystem::copy(k_shipped, folder.path() / "bundles", std::filesystem::copy_options::recursive);
    std::ofstream(folder.path() / "bundles" / "manifest.json", std::ios::trunc)
        << R"({"bundles": ["characters/alleytom", "../characters/alleytom", "themes/day", "consumables"]})";
    const ju::test::ToolRun run = check((folder.path() / "bundles").string(), folder / "err.txt");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("error: the manifest"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("'../characters/alleytom', which leads outside the bundle folder"), std::string::npos)
        << run.out;
}

}  // namespace
