/*
 * Fills a fixed set of row objects from the stored high scores and fits the player's own row in
 * among them. Populate() reads the player's score from that row's label, so the label must be
 * written before Open() is called. Placing the row changes the order of the children, and the
 * later steps rely on that order: the scores are written around the player's row, and its
 * visibility and number are settled last.
 */
#include "runner/ui/leaderboard.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "runner/data/player_data.h"

namespace ju::runner {

namespace {

/// the label's text as a whole number, or nothing when it holds anything else
std::optional<int32_t> parseScore(const Label* label) {
    if (!label) return std::nullopt;
    const std::string& text = label->text();
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // Parsing must end exactly at the end of the text: "120" passes, while "120 m", " 120" and a
    // number too large for int32_t give nothing.
    auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || text.empty()) return std::nullopt;
    return value;
}

void setText(Label* label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

void HighscoreUI::visitFields(FieldVisitor& v) {
    JU_FIELD(v, number);
    JU_FIELD(v, playerName);
    JU_FIELD(v, score);
    JU_FIELD(v, inputName);
}

void Leaderboard::visitFields(FieldVisitor& v) {
    JU_FIELD(v, entriesRoot);
    JU_FIELD(v, entriesCount);
    JU_FIELD(v, playerEntry);
    JU_FIELD(v, forcePlayerDisplay);
    JU_FIELD(v, displayPlayer);
}

void Leaderboard::Open() {
    object().setActive(true);
    Populate();
}

void Leaderboard::Close() { object().setActive(false); }

void Leaderboard::Populate() {
    const PlayerData& data = PlayerData::instance(engine());
    Transform& root = entriesRoot->transform();
    Transform& player = playerEntry->transform();
    const auto rowCount = [&root] { return static_cast<int>(root.children().size()); };
    // Looks the child up on each call, so an index follows the order after the player's row has
    // moved.
    const auto child = [&root](int i) -> Object& { return root.children()[static_cast<size_t>(i)]->object(); };
    // A board never uses more rows than it has.
    const int rows = std::clamp(entriesCount, 0, rowCount());

    // Undoes the placing of an earlier call, so the other rows are back in front before the new
    // place is applied.
    player.setAsLastSibling();
    for (int i = 0; i < rows; ++i) child(i).setActive(true);

    int place = -1;
    if (displayPlayer) {
        if (const auto score = parseScore(playerEntry->score)) {
            // The place counts from 0: it serves directly as the sibling index, and the label
            // shows it plus one.
            place = data.GetScorePlace(*score);
            if (place < entriesCount) {
                playerEntry->object().setActive(true);
                player.setSiblingIndex(place);
            }
        } else {
            engine().log().warning("Leaderboard: the player's row holds no score ('" +
                                       (playerEntry->score ? playerEntry->score->text() : std::string()) +
                                       "'); the row is left out",
                                   &object());
        }
    }

    // The last child is the player's row unless it was moved up above. An ordinary row hidden here
    // can be shown again by the loop below if a score falls to it.
    if (!forcePlayerDisplay || static_cast<int>(data.highscores.size()) < entriesCount)
        child(rowCount() - 1).setActive(false);

    size_t next = 0;
    for (int i = 0; i < rows; ++i) {
        Object& row = child(i);
        // Skipped without using up a score. With the player at index 2, rows 0 and 1 take the
        // first two scores and row 3 takes the third, numbered 4.
        if (&row == &playerEntry->object()) continue;
        auto* entry = row.getComponent<HighscoreUI>();
        if (!entry) continue;
        if (next < data.highscores.size()) {
            const HighscoreEntry& score = data.highscores[next++];
            row.setActive(true);
            setText(entry->playerName, score.name);
            setText(entry->number, std::to_string(i + 1));
            setText(entry->score, std::to_string(score.score));
        } else {
            row.setActive(false);
        }
    }

    // Comes after the hiding above so that it has the last word.
    if (forcePlayerDisplay) playerEntry->object().setActive(true);
    setText(playerEntry->number, std::to_string(place + 1));
}

}  // namespace ju::runner
