#include <gtest/gtest.h>

#include <filesystem>

#include "boundaries/namespace_rules.h"
#include "temp_folder.h"

namespace ju::test {
namespace {

namespace fs = std::filesystem;

TEST(NamespaceRules, TheGameCodeFollowsTheRule) {
    const auto problems = checkNamespaces(fs::path(JUMPUP_SOURCE_DIR) / "src", gameNamespaceFolders());
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

TEST(NamespaceRules, AFixtureTreeShowsEveryKindOfBreach) {
    TempFolder root;
    // kept: the folder's namespace, a nested one, an alias, a directive in a source file
    writeTextInTree(root / "contest/gate.h", "#pragma once\nnamespace ju::contest {\nusing Count = int;\n}\n");
    writeTextInTree(root / "contest/gate.cpp", "using namespace ju;\nnamespace ju::contest {\n}\n");
    writeTextInTree(root / "runner/track/coin.h", "namespace ju::runner::track {\n}\n");
    // breaches: no namespace of its own, another folder's, names poured out of a header
    writeTextInTree(root / "contest/rival.cpp", "class Rival {};\n");
    writeTextInTree(root / "flow/menu.h", "namespace ju::contest {\n}\n");
    writeTextInTree(root / "results/page.h",
                    "namespace ju::results {\n}\nusing ju::results::Page;\n  using namespace ju::results;\n");
    const std::vector<NamespaceProblem> expected = {
        {"contest/rival.cpp", 0, "nothing in namespace ju::contest"},
        {"flow/menu.h", 0, "nothing in namespace ju::flow"},
        {"results/page.h", 3, "a using-directive or using-declaration in a header"},
        {"results/page.h", 4, "a using-directive or using-declaration in a header"},
    };
    const auto problems = checkNamespaces(root.path(), {"contest", "flow", "results", "runner"});
    EXPECT_EQ(problems, expected) << describe(problems);
}

}  // namespace
}  // namespace ju::test
