/*
 * Gathers the string keys used with the preferences store and compares them with one table in both
 * directions. Two helpers fill a shared list of uses, one by searching source text for get and set
 * calls, the other by splitting script lines into words. What they cannot read as a use goes
 * straight to the problem list. checkStoreKeys then matches each use to its row and notes which
 * folder did what, and only after that can it tell which listed writers and readers never turned
 * up.
 */
#include "boundaries/store_keys.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "boundaries/source_scan.h"

namespace ju::test {

namespace fs = std::filesystem;

const std::vector<StoreKey>& storeKeyTable() {
    using T = StoreType;
    // Built on the first call and kept for the program's life. Each row gives the key, its type,
    // the writing folders, then the reading folders. An empty folder list is a rule too: a source
    // read of DemoClicks would be reported, since its row lists no reader.
    static const std::vector<StoreKey> table = {
        // the match: the contest keeps the totals and gates, the result page reads them
        {"StartedGameGateDone", T::Int, {"character", "contest"}, {"contest"}},
        {"GameOverGate", T::Int, {"contest", "flow", "results"}, {"contest"}},
        {"GameFirstStartEvryTimeGate", T::Int, {"character", "contest", "flow"}, {}},
        {"HitSoundGate", T::Int, {"contest"}, {"contest"}},
        {"FailedHittedForSoundsPass", T::Int, {"contest", "flow"}, {"contest", "results"}},
        {"UserWinCountsPassFinal", T::Int, {"contest", "results"}, {"results"}},
        {"AIWinCountsPassFinal", T::Int, {"contest", "results"}, {"results"}},
        {"UserMissionTotalScore", T::Float, {"contest"}, {"contest", "results"}},
        {"AIMissionTotalScore", T::Float, {"contest"}, {"contest", "results"}},
        {"SuperHeroTotalPass", T::Float, {"contest"}, {"results"}},
        {"SuperHeroBonusGate", T::Int, {"contest"}, {"results"}},
        // the key is spelt with a lower-case g, unlike the contest's field AllGreenBonusTotal
        {"AllgreenBonusTotal", T::Float, {"contest"}, {"results"}},
        // the level and the player's name, kept between matches
        {"CurrentLevelSave", T::Int, {"flow", "results"}, {"contest", "hazards", "results", "scenes"}},
        {"PlayerNameUpdate", T::String, {"flow"}, {"contest", "flow"}},
        {"FirstTimeNameUpdateGate", T::Int, {"flow"}, {"flow"}},
        // the UI demo screen shows its controls at work in the store (read by the scenario dump)
        {"DemoClicks", T::Int, {"scenes"}, {}},
        {"DemoJumps", T::Int, {"scenes"}, {}},
        {"DemoPlayerName", T::String, {"scenes"}, {}},
        {"DemoVolume", T::Float, {"scenes"}, {}},
    };
    return table;
}

namespace {

const char* typeName(StoreType t) {
    switch (t) {
        case StoreType::Int: return "int";
        case StoreType::Float: return "float";
        case StoreType::String: return "string";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

/// the store's receivers as the game writes them: `prefs().`, `store.` and their member forms
bool storeReceiver(const std::string& text, size_t dot) {
    size_t end = dot;
    // In `prefs().getInt(` the text before the dot ends in `()`, which is stripped to get at the
    // name. Only an empty argument list is recognised.
    if (end >= 2 && text.compare(end - 2, 2, "()") == 0) end -= 2;
    size_t begin = end;
    while (begin > 0 && isIdentifierChar(text[begin - 1])) --begin;
    const std::string name = text.substr(begin, end - begin);
    // A differing end means a call was stripped, and as a call only `prefs` counts. The bare names
    // below are variables and members.
    if (end != dot) return name == "prefs";
    return name == "store" || name == "prefs" || name == "m_store" || name == "m_prefs";
}

struct Use {
    std::string where;
    // First path component under the source root; empty for a script line, which exempts it from
    // the writer and reader lists.
    std::string folder;
    std::string key;
    StoreType type;
    bool write;
};

// Works on plain text without parsing, so a call inside a comment counts as a use as well.
void readCalls(const fs::path& root, const fs::path& file, std::vector<Use>& uses, std::vector<StoreKeyProblem>& out) {
    const std::string text = readSource(file);
    const std::string relative = fs::relative(file, root).generic_string();
    // generic_string uses '/' on every platform, so "contest/gate.cpp" gives "contest".
    const std::string folder = relative.substr(0, relative.find('/'));
    // The opening parenthesis belongs to the name, so `getInt(` does not match a longer name such
    // as `getInteger(`.
    static const struct {
        const char* name;
        StoreType type;
        bool write;
    } k_methods[] = {{"getInt(", StoreType::Int, false},       {"setInt(", StoreType::Int, true},
                     {"getFloat(", StoreType::Float, false},   {"setFloat(", StoreType::Float, true},
                     {"getString(", StoreType::String, false}, {"setString(", StoreType::String, true}};
    for (const auto& method : k_methods) {
        const std::string name = method.name;
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            size_t dot = at;
            // Steps back to the first character of `.` or `->`, where storeReceiver expects the
            // receiver to end. Declarations and longer names ending in the same letters have
            // neither and drop out.
            if (dot >= 1 && text[dot - 1] == '.')
                dot -= 1;
            else if (dot >= 2 && text.compare(dot - 2, 2, "->") == 0)
                dot -= 2;
            else
                continue;
            if (!storeReceiver(text, dot)) continue;
            const std::string where =
                relative + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
            // Line breaks are skipped too, so a key on the line after the parenthesis is still
            // found.
            size_t arg = text.find_first_not_of(" \t\r\n", at + name.size());
            // With no argument left, npos is passed on, because npos + 1 would wrap to 0 and
            // search from the top of the file.
            const size_t close = arg == std::string::npos ? arg : text.find('"', arg + 1);
            if (arg == std::string::npos || text[arg] != '"' || close == std::string::npos) {
                out.push_back({where, "a store key that is not a literal"});
                continue;
            }
            // Takes what lies between the quotes: with arg at 10 and close at 23, the 12
            // characters from 11 on.
            uses.push_back({where, folder, text.substr(arg + 1, close - arg - 1), method.type, method.write});
        }
    }
}

void readScript(const fs::path& folder, const fs::path& file, std::vector<Use>& uses,
                std::vector<StoreKeyProblem>& out) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // Skipped lines advance the number as well, keeping it equal to the line in the script.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string verb, type, key;
        words >> verb;
        if (verb != "store") continue;
        // A missing word leaves its string empty, so a line without a type is reported below. The
        // value after the key is not looked at.
        words >> type >> key;
        // Relative to the parent, so the script folder's own name appears in the report.
        const std::string where =
            fs::relative(file, folder.parent_path()).generic_string() + ":" + std::to_string(number);
        if (type == "int")
            uses.push_back({where, {}, key, StoreType::Int, true});
        else if (type == "float")
            uses.push_back({where, {}, key, StoreType::Float, true});
        else if (type == "string")
            uses.push_back({where, {}, key, StoreType::String, true});
        else
            out.push_back({where, "a store line with the type '" + type + "'"});
    }
}

bool listed(const std::vector<std::string_view>& folders, const std::string& folder) {
    return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

}  // namespace

std::vector<StoreKeyProblem> checkStoreKeys(const fs::path& sourceRoot, const std::vector<fs::path>& scriptFolders,
                                            const std::vector<StoreKey>& table) {
    std::vector<StoreKeyProblem> out;
    std::vector<Use> uses;
    // Only direct subfolders count as layers; a source file lying loose in the root is not read.
    for (const auto& entry : fs::directory_iterator(sourceRoot)) {
        const std::string folder = entry.path().filename().string();
        if (!entry.is_directory() || folder == "platform" || folder == "render") continue;
        for (const fs::path& file : sourceFiles(entry.path())) readCalls(sourceRoot, file, uses, out);
    }
    for (const fs::path& folder : scriptFolders)
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                readScript(folder, entry.path(), uses, out);

    // (key, folder, write) pairs seen in the code, for the table's side of the check
    std::set<std::tuple<std::string, std::string, bool>> seen;
    for (const Use& use : uses) {
        const auto row = std::find_if(table.begin(), table.end(), [&](const StoreKey& k) { return k.key == use.key; });
        // One problem is enough for an unknown key, and there is no row to compare further.
        if (row == table.end()) {
            out.push_back({use.where, "the key \"" + use.key + "\" is not in the key table"});
            continue;
        }
        // A wrong type does not end the check, so one use can yield a second problem for its
        // folder.
        if (row->type != use.type)
            out.push_back({use.where, std::string(use.write ? "writes " : "reads ") + "\"" + use.key + "\" as " +
                                          typeName(use.type) + "; the table says " + typeName(row->type)});
        if (use.folder.empty()) continue;  // scripts preset any key
        // Recorded even when the type was wrong, so the pass over the table does not also call
        // this folder's use missing.
        seen.insert({use.key, use.folder, use.write});
        if (!listed(use.write ? row->writers : row->readers, use.folder))
            out.push_back({use.where, use.folder + (use.write ? " writes \"" : " reads \"") + use.key +
                                          "\" but the table does not list it as a " +
                                          (use.write ? "writer" : "reader")});
    }
    // A folder listed both ways needs both kinds of use: HitSoundGate wants a write and a read
    // from contest. Script presets do not count.
    for (const StoreKey& row : table) {
        for (const bool write : {true, false})
            for (std::string_view folder : write ? row.writers : row.readers)
                if (!seen.count({std::string(row.key), std::string(folder), write}))
                    out.push_back({"key table", std::string(folder) + " is listed as a " +
                                                    (write ? "writer" : "reader") + " of \"" + std::string(row.key) +
                                                    "\" but never " + (write ? "writes" : "reads") + " it"});
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return std::tie(a.where, a.what) < std::tie(b.where, b.what); });
    return out;
}

std::string describe(const std::vector<StoreKeyProblem>& problems) {
    std::string text;
    for (const auto& p : problems) text += p.where + ": " + p.what + "\n";
    return text;
}

}  // namespace ju::test
