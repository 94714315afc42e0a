/*
 * Checks that the render sources hold no literal naming a game operation, then proves on a small
 * tree that such a literal would be found. The first test also requires some known names in the
 * scanned set, since an empty set would match nothing and pass.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "boundaries/window_names.h"
#include "temp_folder.h"

namespace ju::test {
namespace {

namespace fs = std::filesystem;

TEST(WindowNames, TheWindowNamesNoOperationOfTheGame) {
    const fs::path src = fs::path(JUMPUP_SOURCE_DIR) / "src";
    const std::set<std::string> operations = gameOperationNames(src);
    // the names the window's keys used to carry, so an empty scan cannot pass for a clean one
    for (const char* name :
         {"GameStartingCallFunc", "NextButtonBeforeCall", "GameMenuOpenFunc", "CallingJumpButtonFunc"})
        EXPECT_TRUE(operations.count(name)) << name << " was not found among the game's operations";
    const auto uses = windowGameNames(src, operations);
    EXPECT_TRUE(uses.empty()) << describe(uses);
}

TEST(WindowNames, AFixtureTreeShowsAGameNameInTheWindow) {
    TempFolder root;
    // Only BeginMatchFunc enters the set from here: slam is not capitalised and Score does not
    // return void.
    writeTextInTree(root / "contest/start.h",
                    "class Start {\npublic:\n    void BeginMatchFunc();\n    void slam();\n    int Score();\n};\n");
    // RetryFunc comes from a single literal and ShopFunc from the key table's list; no header
    // declares either.
    writeTextInTree(root / "scenes/stage.cpp",
                    "b.onClick.bind(\"RetryFunc\", [] {});\n"
                    "keys.bind(ControlKey::Enter, {\"BeginMatchFunc\", \"ShopFunc\"});\n");
    // the engine's own names are not the game's
    writeTextInTree(root / "platform/ui.h", "void Click();\n");
    // "Score", "slam" and "Click" are present but are not operations. The 'x' checks that a
    // character literal between two strings does not upset the scan.
    writeTextInTree(root / "render/keys.cpp",
                    "// \"RetryFunc\" in a comment is fine\n"
                    "const char* a = \"Score\";\n"
                    "const char* clip = \"slam\";\n"
                    "const char* b = \"Click\";\n"
                    "std::vector<const char*> k = {\"BeginMatchFunc\",\n"
                    "    \"ShopFunc\", 'x', \"RetryFunc\"};\n");
    const std::vector<WindowNameUse> expected = {
        {"render/keys.cpp", 5, "BeginMatchFunc"},
        {"render/keys.cpp", 6, "ShopFunc"},
        {"render/keys.cpp", 6, "RetryFunc"},
    };
    const auto uses = windowGameNames(root.path(), gameOperationNames(root.path()));
    EXPECT_EQ(uses, expected) << describe(uses);
}

}  // namespace
}  // namespace ju::test
