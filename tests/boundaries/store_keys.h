#pragma once
// The preferences store's keys are string literals at each use, as the game was designed; an
// unknown key reads 0 without a word. This table is the one list of them: every literal the
// game passes to the store's get/set calls, and every `store` line of a scenario script, is
// checked against it, and every writer and reader the table names must really be there.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ju::test {

enum class StoreType { Int, Float, String };

/// One key: its type, and the source folders that write and read it.
struct StoreKey {
    std::string_view key;
    StoreType type;
    std::vector<std::string_view> writers;
    std::vector<std::string_view> readers;
};

/// One problem: where it is (file:line, or the table for a row nothing uses) and what.
struct StoreKeyProblem {
    std::string where;
    std::string what;
    bool operator==(const StoreKeyProblem&) const = default;
};

/// the game's keys
const std::vector<StoreKey>& storeKeyTable();

/// Reads the store calls under `sourceRoot` (one folder per layer; `platform` and `render`,
/// which pass keys through, are not read) and the `store` lines of the scripts (*.txt) under
/// each of `scriptFolders`, and checks them against `table` both ways.
std::vector<StoreKeyProblem> checkStoreKeys(const std::filesystem::path& sourceRoot,
                                            const std::vector<std::filesystem::path>& scriptFolders,
                                            const std::vector<StoreKey>& table);

/// one line per problem, for a failing test's message
std::string describe(const std::vector<StoreKeyProblem>& problems);

}  // namespace ju::test
