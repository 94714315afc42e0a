/*
 * Parses a script's text into directives and timed commands, collecting errors by line so that one
 * pass can report many mistakes. Parser splits the text into lines, and Words splits each line
 * into views on that text. Directives fill the seed, scene and stores and must come before the
 * first `at` line; commands are appended only when their whole line is valid and their time does
 * not go back. The word tables at the top map script words to enum values, and the verb table also
 * serves the way back for the trace.
 */
#include "platform/scenario_script.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

#include "platform/fileio.h"
#include "platform/float_text.h"

namespace ju {

namespace {

// A carriage return is not a blank here; Parser::run strips the one at the end of a line.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// Reads one line word by word; the text arguments take the rest of the line.
class Words {
public:
    // Holds a view, as do the words it returns, so the text must outlive them; whatever goes into
    // the script is copied into a std::string.
    explicit Words(std::string_view line) : m_line(line) {}
    /// the next word, or empty at the end of the line
    std::string_view next() {
        while (m_pos < m_line.size() && isBlank(m_line[m_pos])) ++m_pos;
        const size_t start = m_pos;
        while (m_pos < m_line.size() && !isBlank(m_line[m_pos])) ++m_pos;
        // At the end of the line start equals the size, for which substr gives an empty view and
        // does not throw.
        return m_line.substr(start, m_pos - start);
    }
    /// everything after the one blank that follows the last word read (may be empty)
    std::string_view rest() {
        // Only one blank is dropped, so further blanks belong to the text: after the name in `type
        // Box  hi`, with two blanks, the result is " hi". At the end of the line there is nothing
        // to skip and the result is empty.
        if (m_pos < m_line.size()) ++m_pos;  // the single separating blank
        return m_line.substr(m_pos);
    }
    bool atEnd() {
        // Looks ahead with its own position, so asking consumes nothing, and trailing blanks do
        // not count as another argument.
        size_t p = m_pos;
        while (p < m_line.size() && isBlank(m_line[p])) ++p;
        return p == m_line.size();
    }

private:
    std::string_view m_line;
    size_t m_pos = 0;
};

// Succeeds only when the whole word is a number in T's range. For an integer, "12x" is refused
// because reading stops at the x, yet out then already holds 12, so callers must not use out after
// a false.
template <class T>
bool parseNumber(std::string_view word, T& out) {
    if (word.empty() || word.front() == '+') return false;
    if constexpr (std::is_floating_point_v<T>) {
        std::optional<T> value;
        if constexpr (std::is_same_v<T, float>)
            value = parseFloat(word);
        else
            value = parseDouble(word);
        // Infinity and NaN are refused here because NaN would slip through the callers' range
        // checks: every comparison such as at < 0.0 is false for it.
        if (!value || !std::isfinite(*value)) return false;
        out = *value;
        return true;
    } else {
        const char* end = word.data() + word.size();
        auto [ptr, ec] = std::from_chars(word.data(), end, out);
        // A value too large for T sets ec instead of wrapping, and an unsigned T takes no minus
        // sign, so `seed -1` is an error.
        return ec == std::errc() && ptr == end;
    }
}

struct VerbWord {
    std::string_view word;
    ScenarioVerb verb;
};
// Each verb needs a row here: verbOf reads the table from word to verb, scenarioVerbWord from verb
// to word.
constexpr VerbWord k_verbs[] = {
    {"click", ScenarioVerb::Click}, {"jump", ScenarioVerb::Jump},       {"axis", ScenarioVerb::Axis},
    {"type", ScenarioVerb::Type},   {"pointer", ScenarioVerb::Pointer}, {"swipe", ScenarioVerb::Swipe},
    {"focus", ScenarioVerb::Focus}, {"dump", ScenarioVerb::Dump},       {"end", ScenarioVerb::End},
};

struct ModeWord {
    std::string_view word;
    ScenarioMode mode;
};
// One list for all verbs. Which of these words a given verb accepts is decided by the options
// passed to the mode lambda in parseTimed.
constexpr ModeWord k_modes[] = {
    {"down", ScenarioMode::Down},         {"up", ScenarioMode::Up},
    {"exit", ScenarioMode::Exit},         {"horizontal", ScenarioMode::Horizontal},
    {"vertical", ScenarioMode::Vertical}, {"left", ScenarioMode::Left},
    {"right", ScenarioMode::Right},       {"lost", ScenarioMode::Lost},
    {"gained", ScenarioMode::Gained},
};

struct SwipeWord {
    std::string_view word;
    SwipeDirection direction;
};
// Must hold every word the swipe command accepts, because parseTimed uses the entry it finds
// without a null test.
constexpr SwipeWord k_swipes[] = {
    {"left", SwipeDirection::Left},
    {"right", SwipeDirection::Right},
    {"up", SwipeDirection::Up},
    {"down", SwipeDirection::Down},
};

/// the table's entry for the word, or nullptr
template <class Entry, size_t N>
const Entry* entryOf(const Entry (&table)[N], std::string_view word) {
    // The pointer returned points into the table itself, so it stays valid as long as the table
    // does.
    for (const Entry& e : table)
        if (e.word == word) return &e;
    return nullptr;
}

std::optional<ScenarioVerb> verbOf(std::string_view word) {
    const VerbWord* v = entryOf(k_verbs, word);
    return v ? std::optional(v->verb) : std::nullopt;
}

ScenarioMode modeOf(std::string_view word) {
    const ModeWord* m = entryOf(k_modes, word);
    // None stands for a word outside the table; parseTimed asks only after the word has passed its
    // verb's options.
    return m ? m->mode : ScenarioMode::None;
}

bool oneOf(std::string_view word, std::initializer_list<std::string_view> options) {
    for (std::string_view o : options)
        if (word == o) return true;
    return false;
}

// Holds the state that spans lines: whether an `at` was seen, the last accepted time and the line
// of the `end`. One Parser serves one text, since run moves its result out.
class Parser {
public:
    ScenarioParse run(std::string_view text) {
        int lineNo = 0;
        size_t start = 0;
        for (;;) {
            const size_t nl = text.find('\n', start);
            std::string_view line =
                text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
            // Without this, a file with Windows line ends would carry the carriage return in the
            // last word or text of each line.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            parseLine(++lineNo, line);
            if (nl == std::string_view::npos) break;
            start = nl + 1;
        }
        return std::move(m_result);
    }

private:
    // A file of millions of bad lines keeps twenty messages, not millions.
    void error(int line, std::string message) {
        // Past the limit the message is dropped but still counted, so the total number of errors
        // is known.
        if (m_result.errors.size() < ScenarioParse::k_MaxListedErrors)
            m_result.errors.push_back(ScenarioError{line, std::move(message)});
        else
            ++m_result.unlistedErrors;
    }

    void parseLine(int line, std::string_view text) {
        Words words(text);
        const std::string_view first = words.next();
        // A # starts a comment only as the first character of the line's first word; further along
        // it is part of an argument.
        if (first.empty() || first.front() == '#') return;
        if (first == "at") {
            parseTimed(line, words);
            return;
        }
        if (oneOf(first, {"seed", "scene", "store"})) {
            // Directives take effect before the first frame, so one placed among timed commands
            // would misleadingly look as if it ran at that point.
            if (m_sawAt) {
                error(line, "directive '" + std::string(first) + "' after the first 'at': directives come first");
                return;
            }
            parseDirective(line, first, words);
            return;
        }
        // A known verb without its `at T` gets a message showing the form to use, instead of being
        // called unknown.
        if (verbOf(first)) {
            error(line, "'" + std::string(first) + "' needs a time: at T " + std::string(first) + " ...");
            return;
        }
        error(line, "unknown command '" + std::string(first) + "'");
    }

    // Reports the surplus itself, so a caller only has to return on false.
    bool noMore(int line, Words& words, std::string_view what) {
        if (words.atEnd()) return true;
        error(line, "too many arguments: " + std::string(what));
        return false;
    }

    void parseDirective(int line, std::string_view directive, Words& words) {
        ScenarioScript& script = m_result.script;
        if (directive == "seed") {
            const std::string_view word = words.next();
            uint64_t seed = 0;
            if (word.empty()) return error(line, "missing argument: seed N");
            if (!parseNumber(word, seed)) return error(line, "bad number '" + std::string(word) + "' for the seed");
            if (!noMore(line, words, "seed N")) return;
            // The optional tells a given seed from none, so a second seed is caught even when the
            // first was 0. The first one stays in the script.
            if (script.seed) return error(line, "seed given twice");
            script.seed = seed;
        } else if (directive == "scene") {
            const std::string_view name = words.next();
            if (name.empty()) return error(line, "missing argument: scene NAME");
            if (!noMore(line, words, "scene NAME")) return;
            if (script.scene) return error(line, "scene given twice");
            script.scene = std::string(name);
            // Kept because only the run can tell whether the scene exists; runScenario reports an
            // unknown one at this line.
            script.sceneLine = line;
        } else {
            parseStore(line, words);
        }
    }

    // The entry is built locally and appended at the end, so a line with an error leaves no
    // half-filled store behind. Repeated keys are not refused.
    void parseStore(int line, Words& words) {
        ScenarioStore store;
        store.line = line;
        const std::string_view kind = words.next();
        if (kind.empty()) return error(line, "missing argument: store int|float|string KEY VALUE");
        if (!oneOf(kind, {"int", "float", "string"}))
            return error(line, "store takes int, float or string, not '" + std::string(kind) + "'");
        const std::string_view key = words.next();
        if (key.empty()) return error(line, "missing argument: store " + std::string(kind) + " KEY VALUE");
        store.key = std::string(key);
        if (kind == "string") {
            store.kind = PrefsKind::String;
            // The rest of the line is the value, blanks included, so it may be empty and there is
            // no check for surplus arguments.
            store.stringValue = std::string(words.rest());
        } else {
            const std::string_view value = words.next();
            if (value.empty()) return error(line, "missing argument: store " + std::string(kind) + " KEY VALUE");
            if (kind == "int") {
                store.kind = PrefsKind::Int;
                if (!parseNumber(value, store.intValue))
                    return error(line, "bad number '" + std::string(value) + "' for a 32-bit int");
            } else {
                store.kind = PrefsKind::Float;
                if (!parseNumber(value, store.floatValue))
                    return error(line, "bad number '" + std::string(value) + "' for a float");
            }
            if (!noMore(line, words, "store " + std::string(kind) + " KEY VALUE")) return;
        }
        m_result.script.stores.push_back(std::move(store));
    }

    void parseTimed(int line, Words& words) {
        // Set before anything is checked, so even a faulty `at` line closes the part where
        // directives are allowed.
        m_sawAt = true;
        const std::string_view timeWord = words.next();
        if (timeWord.empty()) return error(line, "missing argument: at T COMMAND");
        double at = 0.0;
        if (!parseNumber(timeWord, at) || at < 0.0)
            return error(line, "bad number '" + std::string(timeWord) + "' for the time");
        if (at > k_MaxScriptTime)
            return error(line, "time " + std::string(timeWord) + " is later than a script may play (a day, 86400 s)");
        // Equal times pass, and such commands keep their script order. After `at 2`, another `at
        // 2` is accepted and `at 1.5` is an error.
        if (at < m_lastTime) {
            error(line, "time goes back: " + std::string(timeWord) + " after " + m_lastTimeText + " (line " +
                            std::to_string(m_lastTimeLine) + ")");
            return;
        }
        // Recorded before the command is checked, so a line with a good time and a bad command
        // still counts: after `at 5 bogus`, `at 4 dump` is reported too. A line whose time was
        // refused leaves the last time alone.
        m_lastTime = at;
        // The word is kept as written, so a message quotes the time just as the script has it.
        m_lastTimeText = std::string(timeWord);
        m_lastTimeLine = line;
        // Lines count from 1, so 0 means that no `end` has been read.
        if (m_endLine) {
            error(line, "nothing may follow 'end' (line " + std::to_string(m_endLine) + ")");
            return;
        }

        ScenarioCommand c;
        c.line = line;
        c.at = at;
        const std::string_view verbWord = words.next();
        if (verbWord.empty()) return error(line, "missing argument: at T COMMAND");
        const std::optional<ScenarioVerb> verb = verbOf(verbWord);
        if (!verb) return error(line, "unknown command '" + std::string(verbWord) + "'");
        c.verb = *verb;
        // Reads the next word, which must be one of the options, and stores it twice: as text for
        // the echo and as an enum value for the player. It reports its own error, so the cases
        // below only return on false.
        auto mode = [&](std::string_view usage, std::initializer_list<std::string_view> options) {
            const std::string_view word = words.next();
            if (word.empty()) {
                error(line, "missing argument: " + std::string(usage));
                return false;
            }
            if (!oneOf(word, options)) {
                error(line, "'" + std::string(word) + "' is not one of: " + std::string(usage));
                return false;
            }
            c.mode = std::string(word);
            c.variant = modeOf(word);
            return true;
        };
        auto name = [&](std::string_view usage) {
            const std::string_view word = words.next();
            if (word.empty()) {
                error(line, "missing argument: " + std::string(usage));
                return false;
            }
            c.name = std::string(word);
            return true;
        };

        switch (c.verb) {
            case ScenarioVerb::Click:
                // The order in these conditions matters: each part takes its words from the line,
                // and || stops at the first that fails, so a line gets one error.
                if (!name("click NAME") || !noMore(line, words, "click NAME")) return;
                break;
            case ScenarioVerb::Jump:
                if (!mode("jump down|up", {"down", "up"}) || !noMore(line, words, "jump down|up")) return;
                break;
            case ScenarioVerb::Axis: {
                if (!mode("axis horizontal|vertical VALUE", {"horizontal", "vertical"})) return;
                const std::string_view value = words.next();
                if (value.empty()) return error(line, "missing argument: axis " + c.mode + " VALUE");
                // Both ends, -1 and 1, are allowed.
                if (!parseNumber(value, c.value) || c.value < -1.0f || c.value > 1.0f)
                    return error(line, "bad number '" + std::string(value) + "' for an axis (-1 to 1)");
                if (!noMore(line, words, "axis horizontal|vertical VALUE")) return;
                break;
            }
            case ScenarioVerb::Type:
                if (!name("type NAME TEXT")) return;
                // The text may be empty: `type Box` alone is valid and hands over an empty string.
                c.text = std::string(words.rest());
                break;
            case ScenarioVerb::Pointer:
                // The second usage text can show the chosen mode because mode has already filled
                // c.mode when name is called.
                if (!mode("pointer down|up|exit NAME", {"down", "up", "exit"}) ||
                    !name("pointer " + c.mode + " NAME") || !noMore(line, words, "pointer down|up|exit NAME"))
                    return;
                break;
            case ScenarioVerb::Swipe:
                if (!mode("swipe left|right|up|down", {"left", "right", "up", "down"}) ||
                    !noMore(line, words, "swipe left|right|up|down"))
                    return;
                // The entry is never null here, since mode let through only the four words that
                // k_swipes lists.
                c.swipe = entryOf(k_swipes, c.mode)->direction;
                break;
            case ScenarioVerb::Focus:
                if (!mode("focus lost|gained", {"lost", "gained"}) || !noMore(line, words, "focus lost|gained")) return;
                break;
            case ScenarioVerb::Dump:
                if (!noMore(line, words, "dump")) return;
                break;
            case ScenarioVerb::End:
                if (!noMore(line, words, "end")) return;
                // Reached only when the line is valid as a whole: `at 3 end now` is an error and
                // does not close the script.
                m_endLine = line;
                break;
        }
        // Only whole, valid lines get here, in times that never decrease; the player relies on
        // that order when it walks the list with a single index.
        m_result.script.commands.push_back(std::move(c));
    }

    ScenarioParse m_result;
    bool m_sawAt = false;
    double m_lastTime = 0.0;
    std::string m_lastTimeText = "0";
    int m_lastTimeLine = 0;
    int m_endLine = 0;
};

}  // namespace

const char* scenarioVerbWord(ScenarioVerb verb) {
    // data() can serve as a C string because the words in the table are views of whole string
    // literals, which end in a null character.
    for (const VerbWord& v : k_verbs)
        if (v.verb == verb) return v.word.data();
    return "?";
}

ScenarioParse parseScenario(std::string_view text) { return Parser().run(text); }

// Mirrors when a play stops: a last click at 5 gives 6, an `end` at 5 gives 5, and a script
// without commands gives 1. The last command is enough to look at because times never go back.
double scenarioEndTime(const ScenarioScript& script) {
    if (script.commands.empty()) return 1.0;
    const ScenarioCommand& last = script.commands.back();
    return last.verb == ScenarioVerb::End ? last.at : last.at + 1.0;
}

ScenarioParse readScenarioFile(const std::filesystem::path& file) {
    DataFileRead read = readDataFile(file, DataFileKind::Script);
    if (read.ok()) return parseScenario(read.bytes);
    ScenarioParse failed;
    failed.errors.push_back(ScenarioError{0, "cannot read the script '" + file.string() + "': it " + read.problem});
    return failed;
}

}  // namespace ju
