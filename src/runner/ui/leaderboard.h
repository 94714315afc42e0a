#pragma once
// The leaderboard: rows of the local high scores, with the player's new score placed among them
// (the game-over screen) or left out (the loadout screen).

#include <cstdint>

#include "platform/component.h"

namespace ju {
class Label;
class InputField;
class Object;
}  // namespace ju

namespace ju::runner {

/// One leaderboard row.
class HighscoreUI : public ComponentOf<HighscoreUI> {
public:
    static constexpr const char* k_className = "HighscoreUI";
    Label* number = nullptr;
    Label* playerName = nullptr;
    Label* score = nullptr;
    /// name entry on the player's row of the game-over screen
    InputField* inputName = nullptr;

    void visitFields(FieldVisitor& v) override;
};

class Leaderboard : public ComponentOf<Leaderboard> {
public:
    static constexpr const char* k_className = "Leaderboard";

    // ---- editor-assigned ----
    /// the rows are its children
    Object* entriesRoot = nullptr;
    /// rows to use
    int32_t entriesCount = 0;
    /// the row of the player's new score, one of the children of entriesRoot
    HighscoreUI* playerEntry = nullptr;
    /// always show the player's row
    bool forcePlayerDisplay = false;
    /// place the player's row by its score
    bool displayPlayer = true;

    void visitFields(FieldVisitor& v) override;

    /// shows the board and fills it
    void Open();
    void Close();
    /// Fills the rows from the player data's high scores and places the player's row. The
    /// player's score is read back from its row's score label; a label that holds no whole
    /// number leaves the player's row out.
    void Populate();
};

}  // namespace ju::runner
