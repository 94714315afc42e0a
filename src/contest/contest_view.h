#pragma once
// What a player reads of a match, typed, for whoever plays the contest from outside it: the
// tries each side has had scored and how many were clean, as the bulbs show them, read off the
// controller of the loaded stage; and the match's numbers the store keeps for the result page.
// A view is a copy made where it is read: it follows nothing, and holds no pointer into a
// scene that a scene change may destroy.

#include <cstdint>
#include <optional>

namespace ju {
class Engine;
class Prefs;
}  // namespace ju

namespace ju::contest {

/// The tries of the match on the stage.
struct ContestView {
    int32_t userTries = 0;   ///< the user's tries scored in this match (a bulb lit for each)
    int32_t userClean = 0;   ///< of them the clean ones (green bulbs)
    int32_t rivalTries = 0;  ///< the rival's tries scored, those after its fourth too
    int32_t rivalClean = 0;  ///< of them the clean ones
};

/// the match on the loaded contest stage, read off its controller (found by its type); empty
/// while no contest stage is loaded
std::optional<ContestView> viewContest(const Engine& engine);

/// The match's numbers as the store keeps them: readable whether a stage is loaded or not (the
/// result page shows them after the stage is gone).
struct MatchRecord {
    int32_t level = 0;         ///< the level the match is played on
    bool userFell = false;     ///< the user's latest try was scored as a fall (reset with each try)
    float userPoints = 0.0f;   ///< the user's total of the match (points)
    float rivalPoints = 0.0f;  ///< the rival's total of the match (points)
};

/// the match's numbers in the store
MatchRecord readMatchRecord(const Prefs& store);

}  // namespace ju::contest
