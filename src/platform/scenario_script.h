#pragma once
// Scenario scripts: a headless play of the game as a list of inputs at game times.
//
//   # a comment
//   seed 7                          directives come before the first `at`
//   scene MainMenu
//   store int CurrentLevelSave 2
//   store string PlayerNameUpdate Alex
//   at 0.5 click PlayButton         a button by object name or by the operation bound to it
//   at 1 type NameField Ann Lee     the rest of the line after one blank is the text
//   at 2 jump down
//   at 2.4 jump up
//   at 3 axis horizontal -0.5
//   at 3 pointer down JumpButton
//   at 3 swipe left
//   at 4 focus lost
//   at 5 dump
//   at 6 end
//
// Words are separated by blanks (spaces, tabs). Times are seconds of unscaled time since the app
// started, never go back down the script and go no later than a day (86400 s): a script is a
// play, and a later time would keep the headless loop running for years.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs.h"
#include "platform/swipe_direction.h"

namespace ju {

enum class ScenarioVerb {
    Click,    ///< click NAME
    Jump,     ///< jump down|up
    Axis,     ///< axis horizontal|vertical VALUE
    Type,     ///< type NAME TEXT
    Pointer,  ///< pointer down|up|exit NAME
    Swipe,    ///< swipe left|right|up|down
    Focus,    ///< focus lost|gained
    Dump,     ///< dump
    End,      ///< end
};

/// The word after the verb that picks a variant of it, read once by the parser.
enum class ScenarioMode {
    None,        ///< the verb takes no variant word
    Down,        ///< jump down, pointer down, swipe down
    Up,          ///< jump up, pointer up, swipe up
    Exit,        ///< pointer exit
    Horizontal,  ///< axis horizontal
    Vertical,    ///< axis vertical
    Left,        ///< swipe left
    Right,       ///< swipe right
    Lost,        ///< focus lost
    Gained,      ///< focus gained
};

/// the verb as a script writes it ("click", "jump", ...)
const char* scenarioVerbWord(ScenarioVerb verb);

struct ScenarioCommand {
    int line = 0;
    /// when it runs (s of unscaled time)
    double at = 0.0;
    ScenarioVerb verb = ScenarioVerb::Dump;
    ScenarioMode variant = ScenarioMode::None;
    /// the variant word as written: down, up, exit, horizontal, left, lost, ...
    std::string mode;
    /// the object, button operation or field the command is for
    std::string name;
    /// typed text
    std::string text;
    /// axis value in [-1, 1]
    float value = 0.0f;
    /// a swipe's way
    SwipeDirection swipe = SwipeDirection::Down;
};

struct ScenarioStore {
    int line = 0;
    PrefsKind kind = PrefsKind::Int;
    std::string key;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct ScenarioScript {
    std::optional<uint64_t> seed;
    /// start in this scene instead of the app's first one
    std::optional<std::string> scene;
    int sceneLine = 0;
    std::vector<ScenarioStore> stores;
    /// in script order, times never decreasing
    std::vector<ScenarioCommand> commands;
};

struct ScenarioError {
    int line = 0;
    std::string message;
};

/// the latest time a script may give (s of unscaled time): a day
inline constexpr double k_MaxScriptTime = 86400.0;

struct ScenarioParse {
    /// problems listed with their line; the rest are only counted
    static constexpr size_t k_MaxListedErrors = 20;

    ScenarioScript script;
    /// the first problems found, in line order; the script must not run when there is any
    std::vector<ScenarioError> errors;
    /// problems found after the listed ones
    size_t unlistedErrors = 0;
    bool ok() const { return errors.empty(); }
};

ScenarioParse parseScenario(std::string_view text);

/// When a play of the script ends (s of unscaled time): at its `end`, else one second after its
/// last command, as the scenario player plays it; 1 for a script without commands.
double scenarioEndTime(const ScenarioScript& script);

/// Reads a script file and parses it. A script that cannot be read (missing, a folder, a FIFO,
/// not readable, too large) gives one error at line 0 whose message names the file and why.
ScenarioParse readScenarioFile(const std::filesystem::path& file);

}  // namespace ju
