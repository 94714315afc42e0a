#pragma once
// What both bots are made of. A session boots the game headless on a fresh engine, steps it
// frame by frame with the bot in the frame's input slot until the bot is done or the game asks
// to quit, shuts the engine down (the store is written out) and closes with the bot's summary
// line. A bot plays in phases, one at a time: each phase begins at a game time, so every wait
// has its limit, and a bot that cannot go on stops with a message saying what did not happen.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "bots/bot_hand.h"
#include "platform/engine.h"
#include "platform/headless_session.h"
#include "platform/random.h"

namespace ju::bots {

/// How a session ended, whichever bot played it.
struct SessionResult {
    bool completed = false;  ///< the bot played everything it was asked to
    std::string error;       ///< why the session stopped early
    /// what the session could not write to its data folder (unsavedData), empty when it kept all
    std::string unsaved;
    double gameSeconds = 0.0;  ///< game time the session took, from its first scene on (s)
};

/// A player at the controls, acting in the frame's input slot (`onInput`).
class Bot : public Subsystem {
public:
    /// true once the bot has played everything, or has stopped
    virtual bool done() const = 0;
    /// why the bot stopped early; empty while it has not
    virtual const std::string& error() const = 0;
    /// the session's closing line: what the bot played, in sum
    virtual std::string summary() const = 0;
};

/// Plays one session: an engine made with the game's frame rate and seed, the game's boot (its
/// data folder, locale, content and first scene), then the bot `makeBot` makes on that engine,
/// until it is done or the game quits. The summary line goes to `out` once the engine has shut
/// down. A boot that fails plays nothing, writes nothing and gives its reason as the error.
SessionResult playSession(const HeadlessSession& game, const std::function<std::unique_ptr<Bot>(Engine&)>& makeBot,
                          std::ostream& out);

/// playSession with a bot of type `B`, made as `B(engine, settings, seed, out, result.totals)`:
/// the bot adds up what it played in the result it returns
template <class B, class Result, class Settings>
Result playSessionWith(const HeadlessSession& game, const Settings& settings, std::ostream& out) {
    Result result;
    static_cast<SessionResult&>(result) = playSession(
        game, [&](Engine& engine) { return std::make_unique<B>(engine, settings, game.seed, out, result.totals); },
        out);
    return result;
}

/// "2.5 s": a duration in a bot's message
std::string secondsText(double seconds);

/// The bots' common frame: the engine, a hand, the bot's own random generator, where its lines
/// go, and the phase it is in. `Phase` is the bot's enum class; its value `Done` ends the session.
template <class Phase>
class PhasedBot : public Bot {
public:
    bool done() const final { return m_phase == Phase::Done; }
    const std::string& error() const final { return m_error; }

protected:
    /// `finger` and `reaction` are the hand's; `seed` seeds the bot's own draws, apart from the game's
    PhasedBot(Engine& engine, int finger, double reaction, uint64_t seed, std::ostream& out, Phase first)
        : m_engine(engine), m_hand(engine, finger, reaction), m_random(seed), m_out(out) {
        enter(first);
    }

    Engine& engine() const { return m_engine; }
    BotHand& hand() { return m_hand; }
    const BotHand& hand() const { return m_hand; }
    Random& random() { return m_random; }
    Phase phase() const { return m_phase; }

    /// game time now (s)
    double now() const { return m_engine.time().time(); }

    /// the bot moves on to `phase`: its wait counts from now, and the hand awaits a control afresh
    void enter(Phase phase) {
        m_phase = phase;
        m_since = now();
        m_hand.forget();
    }

    /// true once the phase has lasted longer than `limit` (s of game time)
    bool overdue(double limit) const { return now() - m_since > limit; }

    /// the session ends early for the reason given (`why` is the error); the bot lets go first
    void stop(const std::string& why) {
        m_error = why;
        letGo();
        enter(Phase::Done);
    }

    /// one line of the session's text
    void line(const std::string& text) { m_out << text << '\n'; }

    /// called by stop before the session ends: a bot that holds a control lets go of it here
    virtual void letGo() {}

private:
    Engine& m_engine;
    BotHand m_hand;
    Random m_random;
    std::ostream& m_out;
    std::string m_error;
    Phase m_phase{};
    double m_since = 0.0;  ///< game time the phase began (s)
};

}  // namespace ju::bots
