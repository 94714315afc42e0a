#pragma once
// What the headless bots share: the boot of a session (a fresh engine's data folder, locale,
// content and first scene) and a hand that finds and presses on-screen buttons as a finger
// would, only where nothing covers them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/app_setup.h"
#include "platform/game_entry.h"
#include "platform/time.h"

namespace ju {

class Button;
class Engine;
class Object;
class Subsystem;

/// A headless session: the game it plays, and where and how.
struct HeadlessSession {
    GameEntry game;
    std::filesystem::path dataFolder;
    std::string locale = "en_US";
    int framesPerSecond = GameTime::k_framesPerSecond;
    /// seeds the engine; a bot's own draws come from a generator seeded from it too
    uint64_t seed = 0;
    /// the content installed beside the game (empty: none)
    std::filesystem::path streamingAssets;
};

/// The first steps of every session's boot (the window's, `jumpup sim`'s, the bots'), before
/// its scenes: opens the data folder (made when missing), sets the device locale and the folder
/// of the content the game ships (empty: none). False, with `error` saying why, when the folder
/// cannot be opened (or another game owns it and `shared` is Refuse).
bool openSession(Engine& engine, const std::filesystem::path& dataFolder, const std::string& locale,
                 const std::filesystem::path& streamingAssets, std::string& error,
                 SharedDataFolder shared = SharedDataFolder::Refuse);

/// Called once on an engine made with the game's frame rate and seed, before its first frame:
/// opens the data folder, sets the locale and the content folder, registers the scenes and
/// loads the first one. False, with `error` saying why, when the folder cannot be made or the
/// first scene is not registered.
bool startHeadlessSession(Engine& engine, const HeadlessSession& session, std::string& error);

/// Runs frames until `done` answers true or the game asks to quit, with the bot in the loop;
/// then the engine shuts down (the store is written out).
void runHeadlessBot(Engine& engine, Subsystem& bot, const std::function<bool()>& done);

/// "2.5 s": a duration in a bot's message
std::string secondsText(double seconds);

/// A bot's finger on the screen and its eyes' pause: it presses in the frame's input slot, and
/// only what has been in view for its reaction time.
class BotHand {
public:
    /// `finger`: the touch id it taps with, apart from the scenario player's and other bots';
    /// `reaction`: pause between seeing a control and pressing it (s of game time)
    BotHand(Engine& engine, int finger, double reaction) : m_engine(engine), m_finger(finger), m_reaction(reaction) {}

    /// true once the awaited control has been in view for the reaction time; false (and the
    /// wait starts over) while it is not in view
    bool noticed(bool inView);
    /// the next control is awaited afresh
    void forget() { m_seen = -1.0; }

    /// true when a finger on the object's centre reaches it (active, nothing over it)
    bool reachable(const Object& object) const;
    /// an active, pressable button bound to the operation that a finger reaches, or nullptr
    Button* button(std::string_view operation) const;
    /// a finger down and up on the button's centre
    void tap(const Button& button);

private:
    Engine& m_engine;
    int m_finger;
    double m_reaction;
    double m_seen = -1.0;  ///< game time the awaited control came into view (s); -1 while not
};

}  // namespace ju
