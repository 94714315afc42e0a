/*
 * Runs the include check twice: once on the real src folder with the shipped layer table, where no
 * violation may come back, and once on a small tree written to a temporary folder. The second run
 * proves the checker can fail, since a checker that found nothing would pass the first. Both go
 * through checkIncludes, and describe turns its violations into the failure message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boundaries/include_rules.h"
#include "temp_folder.h"

namespace ju::test {
namespace {

namespace fs = std::filesystem;

TEST(IncludeRules, TheTreeFollowsTheLayerTable) {
    const auto violations = checkIncludes(fs::path(JUMPUP_SOURCE_DIR) / "src", layerIncludeRules());
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(IncludeRules, AFixtureTreeShowsEveryKindOfBreach) {
    TempFolder root;
    // Only an include whose first path part is a folder of the root is checked, so these must
    // exist for the breaches below to count.
    for (const char* folder : {"platform", "character", "contest", "results", "runner", "scenes", "render", "bots"})
        fs::create_directories(root / folder);
    // allowed: own folder, a lower layer, a file beside the includer, library headers, comments
    writeTextInTree(root / "platform/engine.h", "#include \"platform/log.h\"\n#include <vector>\n");
    writeTextInTree(root / "contest/controller.cpp",
                    "#include \"character/walker.h\"\n#include \"results/page.h\"\n#include \"local.h\"\n");
    // The second include would be a breach if it were read, but its line starts with a slash
    // rather than '#'.
    writeTextInTree(root / "runner/run/track.cpp", "#include \"runner/data/save.h\"\n// #include \"contest/x.h\"\n");
    writeTextInTree(root / "runner/states/game.cpp",
                    "#include \"runner/run/track.h\"\n#include \"runner/ui/icon.h\"\n");
    // A file directly in runner falls under the plain runner row, which allows every layer below
    // it.
    writeTextInTree(root / "runner/bot.cpp", "#include \"runner/states/game.h\"\n");
    // No folder named external exists in this tree, so that include is skipped as a library
    // header.
    writeTextInTree(root / "scenes/stage.cpp", "#include \"contest/controller.h\"\n#include \"external/lib.h\"\n");
    writeTextInTree(root / "bots/bot.cpp", "#include \"contest/controller.h\"\n#include \"runner/data/save.h\"\n");
    // breaches: upward, sideways between the runner and the contest, into the window
    writeTextInTree(root / "character/walker.cpp",
                    "#include \"platform/engine.h\"\n#include \"contest/controller.h\"\n");
    writeTextInTree(root / "runner/data/save.cpp", "\n\n  #  include \"contest/controller.h\"\n");
    // breaches inside the runner: a layer reaching up, and a sub-folder with no row
    writeTextInTree(root / "runner/run/coin.cpp",
                    "#include \"runner/data/save.h\"\n#include \"runner/states/game.h\"\n");
    writeTextInTree(root / "runner/ui/icon.h", "#include \"runner/screens/shop.h\"\n");
    // The plain runner row covers this file and allows runner/data, so the folder alone is
    // reported, not the include.
    writeTextInTree(root / "runner/gadgets/gadget.cpp", "#include \"runner/data/save.h\"\n");
    writeTextInTree(root / "contest/view.h", "#include \"render/play.h\"\n#include \"scenes/stage.h\"\n");
    writeTextInTree(root / "platform/loop.cpp", "#include\t\"scenes/stage.h\"\n");
    // the game reaching up into the bots that play it
    writeTextInTree(root / "runner/data/save.h", "#include \"bots/bot.h\"\n");
    // a folder the table does not know
    writeTextInTree(root / "gadgets/gadget.cpp", "#include \"platform/engine.h\"\n");

    const std::vector<IncludeViolation> expected = {
        {"character/walker.cpp", 2, "contest"},
        {"contest/view.h", 1, "render"},
        {"contest/view.h", 2, "scenes"},
        {"gadgets", 0, "gadgets"},
        {"platform/loop.cpp", 1, "scenes"},
        {"runner/data/save.cpp", 3, "contest"},
        {"runner/data/save.h", 1, "bots"},
        {"runner/gadgets", 0, "runner/gadgets"},
        {"runner/run/coin.cpp", 2, "runner/states"},
        {"runner/ui/icon.h", 1, "runner/screens"},
    };
    EXPECT_EQ(checkIncludes(root.path(), layerIncludeRules()), expected)
        << describe(checkIncludes(root.path(), layerIncludeRules()));
}

}  // namespace
}  // namespace ju::test
