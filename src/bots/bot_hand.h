#pragma once
// A bot's finger on the screen and its eyes' pause: it presses in the frame's input slot, and
// only what has been in view for its reaction time and what nothing covers, as a finger would.

#include <string_view>

namespace ju {
class Button;
class Engine;
class Object;
}  // namespace ju

namespace ju::bots {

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

}  // namespace ju::bots
