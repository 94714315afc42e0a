#pragma once
// The autoplay bot: the game's own smoke test and balance tool. It plays whole matches headless
// from the app's first scene, through the main menu and the loader, as a player with a given
// skill would: it presses what is on screen (a covered button cannot be pressed), holds the
// jump key with the pad pushed forward, and goes on to the next level or restarts from the
// result page. It reads the contest as a player reads the screen and the result page, through
// the contest's typed view (the tries and clean tries of either side, the match's numbers in the
// store), and never reaches into the game's rules.

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "bots/bot.h"

namespace ju::bots {

struct AutoplaySettings {
    /// matches to play one after another
    int matches = 1;
    /// 0 (a beginner) to 1 (every hold exactly the aimed one)
    float skill = 0.7f;
    /// the hold a perfect player aims at: just past the green bar's 0.23 s (s)
    double aimedHold = 0.25;
    /// how far a beginner's hold strays from the aimed one, at most, either way (s)
    double holdSpread = 0.25;
    /// shortest hold the bot makes: one frame (s)
    double shortestHold = 1.0 / GameTime::k_framesPerSecond;
    /// pause between seeing a control and pressing it (s)
    double reaction = 0.5;
    /// longest a try may take from the jump key's press to its score (s of game time)
    double tryLimit = 15.0;
    /// longest any other wait may take: a scene change, a button to appear (s of game time)
    double stepLimit = 15.0;
    /// called after each match's verdict with the number of matches played so far (soak runs
    /// measure the engine there); may be empty
    std::function<void(int matches, ju::Engine& engine)> afterMatch;
};

/// What a session played.
struct AutoplayTotals {
    int matches = 0;  ///< matches that reached their verdict
    int wins = 0;
    int losses = 0;
    int highestLevel = 0;
    std::map<int, int> matchesPerLevel;
    int userTries = 0;
    int userClean = 0;
    int rivalTries = 0;  ///< the rival's first four tries of each match
    int rivalClean = 0;
};

struct AutoplayResult : SessionResult {
    AutoplayTotals totals;
};

/// Plays a session: a fresh engine on the data folder, the first scene, then the bot until every
/// match is played or something stops it. Writes one line per try of either side, one per
/// match and a closing summary to `out`; the same game and settings write the same text.
AutoplayResult playAutoplay(const HeadlessSession& game, const AutoplaySettings& settings, std::ostream& out);

/// the closing summary line (wins, levels reached, clean-try rate of both sides)
std::string summaryLine(const AutoplayTotals& totals);

}  // namespace ju::bots
