#include "bots/contest_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "contest/contest_view.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/pointer_ids.h"
#include "platform/touch_input.h"
#include "platform/ui.h"

namespace ju::bots {

namespace {

constexpr int k_tapFinger = pointer_ids::k_contestBotTap;
constexpr int k_jumpFinger = pointer_ids::k_contestBotJump;

long points(float value) { return std::lround(static_cast<double>(value)); }

std::string percent(int part, int whole) {
    if (whole == 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", 100.0 * part / whole);
    return text;
}

/// What the bot is doing; one value at a time, changed only in ContestBot::act.
enum class Phase {
    ToMenu,     ///< from the launch scene to the main menu's play button
    ToContest,  ///< through the loading labels and the loader to the contest's start button
    ToKey,      ///< waiting for the jump key to come back after a try reset
    Holding,    ///< the jump key is held, the pad pushed forward
    Flying,     ///< the key is let go; waiting for the try's score
    ToVerdict,  ///< after the fourth try, waiting for the result page's buttons
    Done,       ///< every match played, or stopped
};

/// The player at the controls: acts in the frame's input slot, as a finger on the screen does.
class ContestBot final : public PhasedBot<Phase> {
public:
    ContestBot(Engine& engine, const AutoplaySettings& settings, uint64_t seed, std::ostream& out,
               AutoplayTotals& totals)
        : PhasedBot(engine, k_tapFinger, settings.reaction, seed ^ 0x6a756d7075702d62ull, out, Phase::ToMenu),
          m_settings(settings), m_totals(totals) {}

    void onInput() override {
        watchRival();
        act();
    }

    std::string summary() const override { return summaryLine(m_totals); }

private:
    /// the match on the loaded stage, as its bulbs show it; empty while no stage is loaded
    std::optional<contest::ContestView> match() const { return contest::viewContest(engine()); }

    /// the match's numbers as the store keeps them
    contest::MatchRecord record() const { return contest::readMatchRecord(engine().prefs()); }

    Button* button(std::string_view operation) const { return hand().button(operation); }

    Object* jumpKey() const {
        for (Object* o : engine().allObjects())
            if (auto* key = o->getComponent<JumpKeyControl>(); key && key->isActive() && hand().reachable(*o)) return o;
        return nullptr;
    }

    bool noticed(bool inView) { return hand().noticed(inView); }

    void tap(Button& b) { hand().tap(b); }

    /// the jump key and the pad, let go of
    void letGo() override {
        auto& touch = engine().service<TouchInput>();
        if (m_keyDown) touch.endTouch(k_jumpFinger, m_keyAt);
        m_keyDown = false;
        touch.setAxis("Vertical", 0.0f);
    }

    /// the hold for one try: the aimed hold, strayed from by up to (1 - skill) of the spread
    double drawHold() {
        const double stray = (1.0 - static_cast<double>(m_settings.skill)) * m_settings.holdSpread;
        const double hold = m_settings.aimedHold + stray * static_cast<double>(random().rangeFloat(-1.0f, 1.0f));
        return std::max(hold, m_settings.shortestHold);
    }

    std::string where(int tryNumber) const {
        return "level " + std::to_string(m_level) + " try " + std::to_string(tryNumber);
    }

    void act() {
        switch (phase()) {
            case Phase::ToMenu: {
                // The first start opens the name page over the menu: a player closes it first.
                Button* close = button("SettingPageOffFunc");
                Button* target = close ? close : button("PlayButtonMainMenuFunc");
                if (noticed(target != nullptr) && target) {
                    tap(*target);
                    if (close)
                        hand().forget();
                    else
                        enter(Phase::ToContest);
                } else if (overdue(m_settings.stepLimit)) {
                    stop("the main menu's play button did not appear within " + seconds(m_settings.stepLimit));
                }
                return;
            }
            case Phase::ToContest: {
                const auto stage = match();
                Button* start = stage && stage->userTries == 0 ? button("GameStartingCallFunc") : nullptr;
                if (noticed(start != nullptr) && start) {
                    tap(*start);
                    ++m_match;
                    m_level = record().level;
                    m_try = 0;
                    m_userClean = m_rivalClean = 0;
                    m_rivalSeen = 0;
                    m_rivalWins = 0;
                    line("match " + std::to_string(m_match) + ", level " + std::to_string(m_level));
                    enter(Phase::ToKey);
                } else if (overdue(m_settings.stepLimit)) {
                    stop("the contest's start button did not appear within " + seconds(m_settings.stepLimit) +
                         (m_match == 0 ? " of the play button" : " of leaving match " + std::to_string(m_match)));
                }
                return;
            }
            case Phase::ToKey: {
                Object* key = jumpKey();
                if (noticed(key != nullptr) && key) {
                    const auto stage = match();
                    m_triesBefore = stage ? stage->userTries : 0;
                    m_winsBefore = stage ? stage->userClean : 0;
                    m_try = m_triesBefore + 1;
                    m_hold = drawHold();
                    m_keyAt = shownUiBox(*key).center();
                    auto& touch = engine().service<TouchInput>();
                    touch.setAxis("Vertical", 1.0f);
                    touch.beginTouch(k_jumpFinger, m_keyAt);
                    m_keyDown = true;
                    m_pressedAt = now();
                    enter(Phase::Holding);
                } else if (overdue(m_settings.stepLimit)) {
                    stop("the jump key did not come back within " + seconds(m_settings.stepLimit) + " before " +
                         where(m_try + 1));
                }
                return;
            }
            case Phase::Holding:
                if (now() - m_pressedAt >= m_hold) {
                    engine().service<TouchInput>().endTouch(k_jumpFinger, m_keyAt);
                    m_keyDown = false;
                    enter(Phase::Flying);
                }
                scoreTry();
                return;
            case Phase::Flying: scoreTry(); return;
            case Phase::ToVerdict: {
                Button* next = button("NextButtonBeforeCall");
                Button* restart = next ? nullptr : button("RestartButtonBeforeCall");
                if (noticed(next || restart) && (next || restart)) {
                    verdict(next != nullptr);
                    if (m_totals.matches >= m_settings.matches) {
                        enter(Phase::Done);
                        return;
                    }
                    tap(next ? *next : *restart);
                    enter(Phase::ToContest);
                } else if (overdue(m_settings.stepLimit)) {
                    stop("level " + std::to_string(m_level) +
                         ": the result page showed neither a next-level nor a restart button within " +
                         seconds(m_settings.stepLimit) + " of the fourth try");
                }
                return;
            }
            case Phase::Done: return;
        }
    }

    /// the try in flight: scored (the contest counted one more try) or out of time
    void scoreTry() {
        const auto stage = match();
        const int tries = stage ? stage->userTries : m_triesBefore;
        if (tries > m_triesBefore) {
            letGo();
            // Read after the key is let go, as a player looks at the bulb once the finger is up.
            const auto after = match();
            const bool clean = after && after->userClean > m_winsBefore;
            const contest::MatchRecord numbers = record();
            const bool fell = numbers.userFell;
            ++m_totals.userTries;
            if (clean) {
                ++m_totals.userClean;
                ++m_userClean;
            }
            char text[160];
            std::snprintf(text, sizeof text, "  level %d try %d: you   %-8s hold %.3f s, %ld points", m_level, m_try,
                          clean ? "clean" : (fell ? "fall" : "time-up"), m_hold, points(numbers.userPoints));
            line(text);
            enter(tries >= 4 ? Phase::ToVerdict : Phase::ToKey);
            return;
        }
        if (now() - m_pressedAt > m_settings.tryLimit)
            stop(where(m_try) + " was not scored within " + seconds(m_settings.tryLimit) + " of the jump key's press");
    }

    /// the rival's tries, as they are scored
    void watchRival() {
        if (phase() == Phase::ToMenu || phase() == Phase::ToContest || phase() == Phase::Done) return;
        const auto stage = match();
        if (!stage) return;
        const int tries = stage->rivalTries;
        if (tries <= m_rivalSeen) return;
        const int wins = stage->rivalClean;
        const bool clean = wins > m_rivalWins;
        m_rivalSeen = tries;
        m_rivalWins = wins;
        // Only the first four count for the match.
        const bool counted = tries <= 4;
        if (counted) {
            ++m_totals.rivalTries;
            if (clean) {
                ++m_totals.rivalClean;
                ++m_rivalClean;
            }
        }
        char text[160];
        std::snprintf(text, sizeof text, "  level %d try %d: rival %-8s %ld points%s", m_level, tries,
                      counted ? (clean ? "clean" : "fall") : "-", points(record().rivalPoints),
                      counted ? "" : " (after the fourth: not counted)");
        line(text);
    }

    void verdict(bool won) {
        ++m_totals.matches;
        (won ? m_totals.wins : m_totals.losses) += 1;
        m_totals.highestLevel = std::max(m_totals.highestLevel, m_level);
        ++m_totals.matchesPerLevel[m_level];
        const contest::MatchRecord numbers = record();
        char text[200];
        std::snprintf(text, sizeof text, "match %d, level %d: %s, clean tries %d to %d, points %ld to %ld", m_match,
                      m_level, won ? "won" : "lost", m_userClean, m_rivalClean, points(numbers.userPoints),
                      points(numbers.rivalPoints));
        line(text);
        if (m_settings.afterMatch) m_settings.afterMatch(m_totals.matches, engine());
    }

    static std::string seconds(double s) { return secondsText(s); }

    AutoplaySettings m_settings;
    AutoplayTotals& m_totals;

    int m_match = 0;
    int m_level = 0;
    int m_try = 0;
    int m_triesBefore = 0;
    int m_winsBefore = 0;
    int m_userClean = 0;
    int m_rivalClean = 0;
    int m_rivalSeen = 0;
    int m_rivalWins = 0;
    double m_hold = 0.0;       ///< this try's hold (s)
    double m_pressedAt = 0.0;  ///< game time of this try's press (s)
    Vec2 m_keyAt{0.0f};
    bool m_keyDown = false;
};

}  // namespace

std::string summaryLine(const AutoplayTotals& t) {
    std::string levels;
    for (const auto& [level, count] : t.matchesPerLevel)
        levels += (levels.empty() ? "" : ", ") + std::to_string(level) + ": " + std::to_string(count);
    char text[320];
    std::snprintf(text, sizeof text,
                  "summary: %d matches, %d won, %d lost; highest level %d (matches per level %s); "
                  "clean tries: you %d of %d (%s), rival %d of %d (%s)",
                  t.matches, t.wins, t.losses, t.highestLevel, levels.empty() ? "none" : levels.c_str(), t.userClean,
                  t.userTries, percent(t.userClean, t.userTries).c_str(), t.rivalClean, t.rivalTries,
                  percent(t.rivalClean, t.rivalTries).c_str());
    return text;
}

AutoplayResult playAutoplay(const HeadlessSession& game, const AutoplaySettings& settings, std::ostream& out) {
    return playSessionWith<ContestBot, AutoplayResult>(game, settings, out);
}

}  // namespace ju::bots
