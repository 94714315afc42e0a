// Content the game cannot play: each case is a copy of the shipped bundles with one fault.
// `jumpup content check` (its two steps, run here in the test's own engine) names the fault, and
// the game's catalogue load stops at it with the same words, in a few frames, instead of
// hanging, starving or crashing once a run starts.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "headless_world.h"
#include "platform/asset_bundles.h"
#include "platform/scene.h"
#include "runner/content/asset_bundles_database_handler.h"
#include "runner/content/content_types.h"
#include "runner/data/character_database.h"
#include "runner/data/player_data.h"
#include "runner/run/theme_database.h"
#include "temp_folder.h"

namespace ju::runner {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Damages temporary copies of the shipped bundles and compares what the content check reports with
// what the game's catalogue load reports. BrokenContent holds the copy, small helpers find the
// JSON node to change, and checkErrors runs the check in an engine of its own. The main test then
// starts a second engine on the same folder and looks for the check's error in the catalogues'
// failure text. The other tests cover number ranges, the list of animator parameters against the
// source text, and values that sit exactly on the limits.
const fs::path k_shipped = fs::path(JUMPUP_SOURCE_DIR) / "content/streaming/AssetBundles/Linux";

// Reads the whole file at once. A file that can't be opened gives an empty string, which
// json::parse then rejects with an exception.
std::string readText(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

/// A copy of the shipped bundles under streaming/AssetBundles/<platform>/ to break.
class BrokenContent {
public:
    // The source is the Linux folder on every platform, and the copy takes the name of the
    // platform the test runs on, since that is where the loader looks. fs::copy makes the last
    // folder but not its parents, so those are created first.
    BrokenContent() {
        fs::create_directories(folder().parent_path());
        fs::copy(k_shipped, folder(), fs::copy_options::recursive);
        fs::create_directories(data());
    }
    fs::path streaming() const { return m_root.path() / "streaming"; }
    /// the player's data folder, beside the content (one test has one temporary folder)
    fs::path data() const { return m_root.path() / "data"; }
    fs::path folder() const { return streaming() / "AssetBundles" / AssetBundleManager::platformName(); }
    // A bundle name may hold a slash: "themes/day" becomes day.json in the themes folder.
    fs::path file(const std::string& bundle) const { return folder() / (bundle + ".json"); }
    json read(const std::string& bundle) const { return json::parse(readText(file(bundle))); }
    void write(const std::string& bundle, const json& j) const { writeText(bundle, j.dump(1)); }
    // Writes text as it is, for faults a parsed json value can't hold, such as a key given twice
    // or brackets that never close. The old content is replaced.
    void writeText(const std::string& bundle, const std::string& text) const {
        std::ofstream(file(bundle), std::ios::trunc) << text;
    }
    // Reads, changes and writes back in one go; the change works on the parsed value in place.
    void edit(const std::string& bundle, const std::function<void(json&)>& change) const {
        json j = read(bundle);
        change(j);
        write(bundle, j);
    }

private:
    // Holds both the content and the player's data, so this object should outlive any engine that
    // works on them.
    ju::test::TempFolder m_root;
};

// Returns a reference into the parsed bundle, so a change made through it ends up in the written
// file. It throws when there is no animator, so a case fails loudly if the shipped content changes
// shape.
json& controllerOf(json& character) {
    for (json& c : character["assets"]["character"]["components"])
        if (c["type"] == "Animator") return c["controller"];
    throw std::runtime_error("the character has no animator");
}
// Gives the first state of that name, by reference, and throws if there is none, so a fault can't
// be put in the wrong place unnoticed.
json& stateOf(json& controller, const std::string& name) {
    for (json& s : controller["states"])
        if (s["name"] == name) return s;
    throw std::runtime_error("no state " + name);
}
// Matches on both ends, since one state may have several ways out.
json& transitionOf(json& controller, const std::string& from, const std::string& to) {
    for (json& t : controller["transitions"])
        if (t["from"] == from && t["to"] == to) return t;
    throw std::runtime_error("no transition " + from + " -> " + to);
}
// Relies on ThemeData being the first component of the asset.
json& themeFields(json& theme) { return theme["assets"]["themeData"]["components"][0]["fields"]; }

/// templates l0 -> l1 -> ... each naming the next through a reference field
void chain(json& bundle, int length, bool closed) {
    for (int i = 0; i < length; ++i) {
        // A closed chain of 3 wraps round: for i = 2 the next is (2 + 1) % 3 = 0, so 'l2' names
        // 'l0'. An open chain just counts on.
        const std::string next = "l" + std::to_string(closed ? (i + 1) % length : i + 1);
        json fields = json::object();
        // The last template of an open chain gets no reference. Otherwise it would name a template
        // that doesn't exist, a fault other than the depth being tested.
        if (closed || i + 1 < length) fields["blobShadow"] = {{"asset", next}};
        // nlohmann reads a brace list of key and value pairs as an object and other lists as
        // arrays, so the extra pair of braces makes an array of one component.
        bundle["assets"]["l" + std::to_string(i)] = {
            {"components", {{{"type", "CharacterInputController"}, {"fields", fields}}}}};
    }
}

/// what `jumpup content check` prints as errors for the folder
std::vector<std::string> checkErrors(const fs::path& folder) {
    // An engine of its own, so nothing the check loads can help or disturb the game's engine in
    // the caller.
    ju::test::HeadlessWorld world;
    LogCapture quiet{world.engine.log()};
    world.load("ContentCheck", [](Scene&) {});
    auto& manager = world.engine.service<AssetBundleManager>();
    // The component types have to be known before checkAll reads bundles that use them.
    AssetBundlesDatabaseHandler::RegisterComponents(manager);
    manager.setBaseDownloadingURL(folder);
    // The check has two steps: the manager looks at the bundles themselves, then the handler
    // applies the catalogues' rules. Both sets of errors go into one list.
    std::vector<std::string> errors = manager.checkAll();
    for (auto& e : AssetBundlesDatabaseHandler::Check(manager)) errors.push_back(std::move(e));
    return errors;
}

// Each case is matched twice: `said` must be part of an error from the check, and that whole error
// must then be part of the game's failure. Rewording a message on one side alone breaks this test.
TEST(UnplayableContent, TheCheckAndTheGameRefuseItWithOneMessage) {
    struct Case {
        const char* name;
        std::function<void(const BrokenContent&)> breakIt;
        const char* said;  ///< a piece of the check's error
    };
    const Case cases[] = {
        {"5,000 templates naming each other in a chain",
         [](const BrokenContent& c) { c.edit("themes/day", [](json& j) { chain(j, 5000, false); }); },
         "assets refer to assets more than 16 deep ('l0' -> ... -> 'l16')"},
        {"templates naming each other in a cycle",
         [](const BrokenContent& c) { c.edit("themes/day", [](json& j) { chain(j, 3, true); }); },
         "the assets refer to each other in a cycle: 'l0' -> 'l1' -> 'l2' -> 'l0'"},
        {"a million clouds",
         [](const BrokenContent& c) { c.edit("themes/day", [](json& j) { themeFields(j)["cloudNumber"] = 1000000; }); },
         "cloudNumber is above 1000"},
        {"an emitter keeping a million particles alive",
         [](const BrokenContent& c) {
             // 1e6 particles a second living 1 s each makes 1,000,000 alive at once, a hundred
             // times the limit of 10000.
             c.edit("characters/alleytom", [](json& j) {
                 j["assets"]["sparks"] = {
                     {"components",
                      {{{"type", "ParticleEmitter"}, {"fields", {{"emissionRate", 1e6}, {"startLifetime", 1}}}}}}};
             });
         },
         "particles alive (emissionRate x startLifetime); at most 10000 may be"},
        {"a clip of 1e300 s",
         [](const BrokenContent& c) {
             // 1e300 is a valid finite number, so parsing lets it through and the range check has
             // to catch it.
             c.edit("characters/alleytom", [](json& j) { stateOf(controllerOf(j), "Hit")["clip"]["length"] = 1e300; });
         },
         "a clip's length should be 0 to 3600 s"},
        {"an exit time of 1e300",
         [](const BrokenContent& c) {
             c.edit("characters/alleytom",
                    [](json& j) { transitionOf(controllerOf(j), "Hit", "Moving")["exitTime"] = 1e300; });
         },
         "the transition from 'Hit' to 'Moving': exitTime should be a number within an hour of play"},
        {"an exit time past an hour of its clip",
         [](const BrokenContent& c) {
             // Far smaller than the 1e300 above, yet refused in the same words: the limit is an
             // hour of play, not what a number can hold.
             c.edit("characters/alleytom",
                    [](json& j) { transitionOf(controllerOf(j), "Hit", "Moving")["exitTime"] = 7000; });
         },
         "exitTime should be a number within an hour of play"},
        {"a state speed of 0",
         [](const BrokenContent& c) {
             // The range leaves out 0, as a state that doesn't advance never reaches the end of
             // its clip.
             c.edit("characters/alleytom", [](json& j) { stateOf(controllerOf(j), "Hit")["speed"] = 0; });
         },
         "state 'Hit': the speed should be above 0 and at most 100"},
        {"a state speed of 1000",
         [](const BrokenContent& c) {
             c.edit("characters/alleytom", [](json& j) { stateOf(controllerOf(j), "Hit")["speed"] = 1000; });
         },
         "state 'Hit': the speed should be above 0 and at most 100"},
        {"a state's speed from a parameter nothing sets, at 0",
         [](const BrokenContent& c) {
             c.edit("characters/alleytom", [](json& j) {
                 // One controller takes both edits: the new parameter and the state that uses it.
                 // Nothing in the game sets 'Pace', so its default of 0 would be the speed for
                 // good.
                 json& controller = controllerOf(j);
                 controller["parameters"].push_back({{"name", "Pace"}, {"type", "float"}, {"default", 0}});
                 stateOf(controller, "Hit")["speedParameter"] = "Pace";
             });
         },
         "state 'Hit' takes its speed from 'Pace', which the game never sets, and its default is not above 0"},
        {"the way out of Hit waiting on a parameter nothing sets",
         [](const BrokenContent& c) {
             c.edit("characters/alleytom", [](json& j) {
                 // Replaces the whole list of conditions, so the way out hangs on 'Recovered'
                 // alone.
                 transitionOf(controllerOf(j), "Hit", "Moving")["conditions"] = {{{"bool", {"Recovered", true}}}};
             });
         },
         "the transition from 'Hit' to 'Moving' waits on the parameter 'Recovered', which the game never sets"},
        {"an int parameter's default of 1e30",
         [](const BrokenContent& c) {
             c.edit("characters/alleytom", [](json& j) {
                 // Converting 1e30 to an int is undefined in C++, so the value must be refused
                 // before any conversion.
                 controllerOf(j)["parameters"].push_back({{"name", "Lane"}, {"type", "int"}, {"default", 1e30}});
             });
         },
         "the parameter 'Lane': \"default\" should be a whole number from -2147483648 to 2147483647"},
        {"an int condition of 1e30",
         [](const BrokenContent& c) {
             c.edit("characters/alleytom", [](json& j) {
                 // Added to the existing conditions. 'Moving' is a parameter in this condition,
                 // and also the name of the state the transition leaves.
                 transitionOf(controllerOf(j), "Moving", "Dead")["conditions"].push_back(
                     {{"int", {"Moving", "==", 1e30}}});
             });
         },
         "the condition on 'Moving' compares with a whole number beyond 32 bits"},
        {"a theme bundle without its themeData",
         [](const BrokenContent& c) {
             c.edit("themes/nighttime", [](json& j) {
                 // The asset is kept under another name, so the bundle is still full and valid;
                 // what it lacks is the name the catalogue asks for.
                 j["assets"]["theme"] = j["assets"]["themeData"];
                 j["assets"].erase("themeData");
             });
         },
         "the bundle 'themes/nighttime' has no asset 'themeData'"},
        {"an empty character bundle",
         [](const BrokenContent& c) {
             c.write("characters/rubbishraccoon", {{"assets", json::object()}});
         },
         "the bundle 'characters/rubbishraccoon' has no asset 'character'"},
        {"no character bundle at all",
         [](const BrokenContent& c) {
             // The character files are still in the folder. The manifest alone decides which
             // bundles count, so leaving them out of it is enough.
             c.write("manifest", {{"bundles", {"themes/day", "consumables"}}});
         },
         "Character catalogue: the manifest names no bundle to take the asset 'character' from"},
        {"a bundle named twice in the manifest",
         [](const BrokenContent& c) {
             c.write("manifest", {{"bundles", {"characters/alleytom", "themes/day", "themes/day", "consumables"}}});
         },
         "names the bundle 'themes/day' twice"},
        {"the first theme renamed",
         [](const BrokenContent& c) { c.edit("themes/day", [](json& j) { themeFields(j)["themeName"] = "Daytime"; }); },
         "ThemeData catalogue: no entry is named 'Day', which every new player starts with"},
        {"two characters of one name",
         [](const BrokenContent& c) {
             c.edit("characters/rubbishraccoon", [](json& j) {
                 // Both characters now share a name, and the error has to point to the later
                 // bundle so that an author knows which file to open.
                 j["assets"]["character"]["components"][0]["fields"]["characterName"] = "Alley Tom";
             });
         },
         "two entries are named 'Alley Tom' (the second in the bundle 'characters/rubbishraccoon')"},
        {"a key given twice",
         [](const BrokenContent& c) {
             // Cuts the file's opening brace and puts a new one with an extra "assets" key in
             // front. This needs the file to start with '{', and the text is written raw because
             // parsing would keep just one of the two keys.
             c.writeText("themes/nighttime", "{\"assets\": {}, " + readText(c.file("themes/nighttime")).substr(1));
         },
         "the bundle 'themes/nighttime' is refused: the file gives the key 'assets' twice in one object"},
        {"a manifest of a million '['",
         [](const BrokenContent& c) { c.writeText("manifest", std::string(1 << 20, '[')); },
         "manifest.json' nests arrays and objects deeper than 4 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so faults never add up; declared before the engine that
        // reads it, so it is destroyed after it.
        BrokenContent content;
        c.breakIt(content);
        const std::string said = c.said;

        const std::vector<std::string> errors = checkErrors(content.folder());
        ASSERT_FALSE(errors.empty()) << "the check passes it";
        const std::string* error = nullptr;
        // One fault may bring several errors, so the list is searched for the expected one; if
        // more than one fits, the last is kept.
        for (const auto& e : errors)
            if (e.find(said) != std::string::npos) error = &e;
        ASSERT_TRUE(error) << "'" << said << "' in: " << errors.front();

        // The game: the catalogues' load, as a new player's first start runs it.
        ju::test::HeadlessWorld world;
        LogCapture log{world.engine.log()};
        world.engine.app().setPersistentDataPath(content.data());
        world.engine.app().setStreamingAssetsPath(content.streaming());
        world.load("Main", [](Scene&) {});
        AssetBundlesDatabaseHandler::CreatePlayerData(world.engine);
        // Always runs the full 20 frames, since a failing load never reports itself as loaded. A
        // failure that takes longer than this counts as a hang.
        for (int i = 0; i < 20; ++i) world.step();
        // A fault in a theme may leave the characters loaded and the other way round, so it is
        // enough that the two are not both loaded.
        EXPECT_FALSE(CharacterDatabase::loaded(world.engine) && ThemeDatabase::loaded(world.engine));
        // Joined so that a case need not say which catalogue its fault belongs to.
        const std::string failure = CharacterDatabase::failure(world.engine) + ThemeDatabase::failure(world.engine);
        EXPECT_NE(failure.find(*error), std::string::npos) << "the game says: " << failure << "\nthe check: " << *error;
    }
}

TEST(UnplayableContent, NumbersForWholeNumberFieldsAreRangeCheckedWithTheField) {
    const std::string whole = "should be a whole number from -2147483648 to 2147483647";
    // The return type is spelled out because a plain lambda would return a copy, and the edit
    // would never reach the bundle.
    auto theme = [](json& j) -> json& { return themeFields(j); };
    auto character = [](json& j) -> json& { return j["assets"]["character"]["components"][0]["fields"]; };
    struct Case {
        const char* bundle;
        std::function<json&(json&)> fields;
        const char* field;
        // A double holds 2147483647 and 2147483648 exactly, so the two sides of the limit stay
        // apart.
        double value;
        std::string said;  ///< empty: the content loads
    };
    // The rows separate the 32-bit range from each field's own rule. 2147483647 is a fine price
    // but too many clouds, -1 is a whole number but no price, and 2147483648 is the first value
    // past the range.
    const Case cases[] = {
        {"themes/day", theme, "cost", 1e30, "field 'cost': " + whole},
        {"themes/day", theme, "cost", INT32_MAX, ""},
        {"themes/day", theme, "cost", -1, "field 'cost': a price should be 0 or more"},
        {"themes/day", theme, "cloudNumber", 1e30, "field 'cloudNumber': " + whole},
        {"themes/day", theme, "cloudNumber", INT32_MAX, "cloudNumber is above 1000"},
        {"characters/alleytom", character, "premiumCost", 1e30, "field 'premiumCost': " + whole},
        {"characters/alleytom", character, "premiumCost", INT32_MAX, ""},
        {"characters/alleytom", character, "premiumCost", 2147483648.0, "field 'premiumCost': " + whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bundle) + " " + c.field + " " + std::to_string(c.value));
        BrokenContent content;
        content.edit(c.bundle, [&](json& j) {
            // The cast is in range because 1e18 is below the int64 maximum of about 9.2e18. So
            // 2147483648 is written as an integer and 1e30 as a float, and both forms must be
            // refused alike.
            json& fields = c.fields(j);
            // whole numbers within 64 bits are written as JSON integers, the rest as floats
            if (std::abs(c.value) < 1e18 && c.value == std::trunc(c.value))
                fields[c.field] = static_cast<int64_t>(c.value);
            else
                fields[c.field] = c.value;
        });
        const std::vector<std::string> errors = checkErrors(content.folder());
        if (c.said.empty()) {
            // front() is evaluated only when the expectation fails, and then the list has at least
            // one entry.
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        // Exactly one error: a bad number must not set off follow-on complaints.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors.front().find(c.said), std::string::npos) << errors.front();
    }
}

TEST(UnplayableContent, TheParametersTheCodeSetsAreTheOnesTransitionsMayWaitOn) {
    // Every literal name the runner's code gives an animator, and nothing more, is in the list
    // content is checked against: a name missing from it would refuse content that works.
    std::set<std::string> inCode;
    // Scans the source tree itself, so the sources have to be present where the test runs.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(JUMPUP_SOURCE_DIR) / "src" / "runner")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string text = readText(entry.path());
        // animator->setBool("Dead", ...), animator.setTrigger("Run"), ...
        for (size_t at = text.find("animator"); at != std::string::npos; at = text.find("animator", at + 1)) {
            // 8 is the length of "animator". A longer name that ends in it, such as m_animator,
            // matches too; one that goes on after it is skipped, because neither "->" nor "."
            // follows.
            size_t call = at + 8;
            if (text.compare(call, 2, "->") == 0)
                call += 2;
            else if (text.compare(call, 1, ".") == 0)
                call += 1;
            else
                continue;
            // The verbs include the opening quote, so a call that passes its name in a variable is
            // not collected.
            bool setter = false;
            for (const char* verb : {"setBool(\"", "setTrigger(\"", "setFloat(\"", "setInteger(\""})
                if (text.compare(call, std::strlen(verb), verb) == 0) {
                    call += std::strlen(verb);
                    setter = true;
                }
            // The name runs up to the closing quote: animator->setBool("Dead", true) gives Dead.
            if (setter) inCode.insert(text.substr(call, text.find('"', call) - call));
        }
    }
    const auto& listed = RunnerAnimatorParameters();
    // Compared as sets, so order and repeats don't matter, but an extra name on either side fails.
    EXPECT_EQ(inCode, std::set<std::string>(listed.begin(), listed.end()));
}

TEST(UnplayableContent, TheShippedContentAndItsLimitsPass) {
    // The largest of each limit still loads: the check refuses only past it.
    BrokenContent content;
    content.edit("themes/day", [](json& j) {
        // 1000 is the highest cloudNumber allowed. The chain of 16 runs from 'l0' to 'l15', one
        // short of the 'l16' at which the deep chain above is refused.
        themeFields(j)["cloudNumber"] = 1000;
        chain(j, 16, false);
    });
    content.edit("characters/alleytom", [](json& j) {
        json& controller = controllerOf(j);
        // The upper ends are part of their ranges: speed 100, a clip of 3600 s, an int default of
        // 2147483647, and 1e4 x 1 = 10000 particles.
        stateOf(controller, "Hit")["speed"] = 100;
        stateOf(controller, "Hit")["clip"]["length"] = 3600;
        transitionOf(controller, "Hit", "Moving")["exitTime"] = 1;
        controller["parameters"].push_back({{"name", "Lane"}, {"type", "int"}, {"default", 2147483647}});
        j["assets"]["sparks"] = {
            {"components", {{{"type", "ParticleEmitter"}, {"fields", {{"emissionRate", 1e4}, {"startLifetime", 1}}}}}}};
    });
    // All the edits go through one check, so this shows that the limits hold together; the game's
    // own load is not run here.
    const std::vector<std::string> errors = checkErrors(content.folder());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace ju::runner
