/*
 * Runs checkStoreKeys over the real sources and scripts, where no problem may appear, and over a
 * temporary tree with planted mistakes, which shows that the checker does report them. The
 * expected list is compared element by element, so it must stand in the checker's sorted order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boundaries/store_keys.h"
#include "temp_folder.h"

namespace ju::test {
namespace {

namespace fs = std::filesystem;

TEST(StoreKeys, EveryLiteralKeyOfTheGameIsInTheTableAndTheTableIsTrue) {
    const fs::path root(JUMPUP_SOURCE_DIR);
    // Both script folders are searched with their subfolders, and both must exist, since the
    // directory iterator throws on a missing one.
    const auto problems = checkStoreKeys(
        root / "src", {root / "content" / "scenarios", root / "tests" / "render" / "scenarios"}, storeKeyTable());
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

TEST(StoreKeys, AFixtureTreeShowsEveryKindOfMistake) {
    TempFolder root;
    // No file below writes PlayerName in flow or reads it in results, which gives the two "key
    // table" problems. The read in contest bears out the third entry.
    const std::vector<StoreKey> table = {
        {"GameOverGate", StoreType::Int, {"contest"}, {"contest"}},
        {"PlayerName", StoreType::String, {"flow"}, {"contest", "results"}},
    };
    writeTextInTree(root / "src/contest/match.cpp",
                    "void f(Prefs& store, Animator* a) {\n"
                    "    store.setInt(\"GameOverGate\", 1);\n"                // fine
                    "    if (store.getInt(\n        \"GameOverGate\")) {}\n"  // fine, over two lines
                    "    store.getFloat(\"GameOverGate\");\n"                 // 5: wrong type
                    "    engine().prefs().setInt(\"GameOvrGate\", 0);\n"      // 6: a typo
                    "    store.setInt(key, 0);\n"                             // 7: not a literal
                    "    a->setFloat(\"Speed\", 1.0f);\n"                     // not the store
                    "    store.getString(\"PlayerName\");\n"                  // fine
                    "}\n");
    // Key and type are right here; the folder is the mistake, as results is not a listed reader.
    writeTextInTree(root / "src/results/page.cpp",
                    "int g() { return m_engine.prefs().getInt(\"GameOverGate\"); }\n");  // 1
    // Yields nothing: platform is not scanned, and neither setInt( has a "." or "->" before it.
    writeTextInTree(root / "src/platform/prefs.cpp",
                    "void Prefs::setInt(std::string_view key, int v) { setInt(key, v); }\n");
    writeTextInTree(root / "scripts/match.txt",
                    "store int GameOverGate 0\nstore float GameOverGate 1\nstore string Nobody x\nstore bool X 1\n");

    const std::vector<StoreKeyProblem> expected = {
        {"contest/match.cpp:5", "reads \"GameOverGate\" as float; the table says int"},
        {"contest/match.cpp:6", "the key \"GameOvrGate\" is not in the key table"},
        {"contest/match.cpp:7", "a store key that is not a literal"},
        {"key table", "flow is listed as a writer of \"PlayerName\" but never writes it"},
        {"key table", "results is listed as a reader of \"PlayerName\" but never reads it"},
        {"results/page.cpp:1", "results reads \"GameOverGate\" but the table does not list it as a reader"},
        {"scripts/match.txt:2", "writes \"GameOverGate\" as float; the table says int"},
        {"scripts/match.txt:3", "the key \"Nobody\" is not in the key table"},
        {"scripts/match.txt:4", "a store line with the type 'bool'"},
    };
    const auto problems = checkStoreKeys(root / "src", {root / "scripts"}, table);
    EXPECT_EQ(problems, expected) << describe(problems);
}

}  // namespace
}  // namespace ju::test
