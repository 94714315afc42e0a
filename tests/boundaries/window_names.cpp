/*
 * Finds string literals under render/ that equal the name of a game operation. gameOperationNames
 * first builds the set of names from the other folders, taking declarations from headers and bound
 * names from headers and sources alike; windowGameNames then looks up each literal of the render
 * sources in that set. The small scanner `literals` serves both halves, once on whole files and
 * once on the piece of text inside a bind call.
 */
#include "boundaries/window_names.h"

#include <cctype>

#include "boundaries/source_scan.h"

namespace ju::test {

namespace fs = std::filesystem;

namespace {

struct Literal {
    int line;
    std::string text;
};

/// The string literals of a source text with their lines; comments and character literals are
/// skipped, escapes kept as written (game names have none).
std::vector<Literal> literals(const std::string& text) {
    std::vector<Literal> out;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n')
            ++line;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // Steps back so that the loop's own ++i lands on the line break, which the first
            // branch then counts.
            --i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // Line breaks inside the comment are counted here, as the main loop does not see them.
            // Starting two characters on keeps the star of the opening from also closing the
            // comment.
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') ++line;
            ++i;
        } else if (c == '\'') {
            // A quote in a character literal must not open a string, and the character after a
            // backslash is skipped so that an escaped apostrophe does not end the literal early.
            for (++i; i < text.size() && text[i] != '\''; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '"') {
            Literal literal{line, {}};
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i) {
                // Copies the backslash and moves on, so an escaped quote becomes part of the text
                // instead of ending it.
                if (text[i] == '\\' && i + 1 < text.size()) literal.text += text[i++];
                literal.text += text[i];
            }
            out.push_back(std::move(literal));
        }
    }
    return out;
}

/// Names declared as `void Name(` in a header, capitalised: the game's designed operations are
/// (`GameStartingCallFunc`, `Buy`), while its camelCase helpers share names with content such
/// as sound clips ("slam").
void declaredOperations(const std::string& text, std::set<std::string>& out) {
    for (size_t at = text.find("void "); at != std::string::npos; at = text.find("void ", at + 1)) {
        // Drops words that merely end in "void", such as "avoid".
        if (at > 0 && isIdentifierChar(text[at - 1])) continue;
        size_t begin = text.find_first_not_of(" \t", at + 5);
        size_t end = begin;
        while (end < text.size() && isIdentifierChar(text[end])) ++end;
        if (end > begin && end < text.size() && text[end] == '(' &&
            std::isupper(static_cast<unsigned char>(text[begin])))
            out.insert(text.substr(begin, end - begin));
    }
}

/// the literals of `.bind("Name"` and of a key table's `bind(ControlKey::..., {"A", "B"})`
void boundOperations(const std::string& text, std::set<std::string>& out) {
    for (size_t at = text.find("bind("); at != std::string::npos; at = text.find("bind(", at + 1)) {
        if (at > 0 && isIdentifierChar(text[at - 1])) continue;
        size_t arg = text.find_first_not_of(" \t\r\n", at + 5);
        if (arg == std::string::npos) break;
        // One past the closing quote. When that quote is missing, find gives npos and adding 1
        // wraps to 0, which the test below turns away.
        size_t stop = text[arg] == '"' ? text.find('"', arg + 1) + 1 : std::string::npos;
        // For a key table the piece runs from the key to the first closing brace, so it takes in
        // each name of the list.
        if (text.compare(arg, 12, "ControlKey::") == 0) {
            const size_t open = text.find('{', arg);
            stop = open == std::string::npos ? open : text.find('}', open);
        }
        if (stop == std::string::npos || stop == 0) continue;
        for (const Literal& l : literals(text.substr(arg, stop - arg))) out.insert(l.text);
    }
}

}  // namespace

std::set<std::string> gameOperationNames(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string folder = entry.path().filename().string();
        // These layers declare names of their own, such as Click; in the set, they would turn the
        // window's use of them into false reports.
        if (!entry.is_directory() || folder == "platform" || folder == "render") continue;
        for (const fs::path& file : sourceFiles(entry.path())) {
            const std::string text = readSource(file);
            if (file.extension() == ".h") declaredOperations(text, names);
            boundOperations(text, names);
        }
    }
    return names;
}

// A literal must equal an operation's name in full, capitals included. Results follow path order
// and then text order, so two names on one line keep their places.
std::vector<WindowNameUse> windowGameNames(const fs::path& root, const std::set<std::string>& operations) {
    std::vector<WindowNameUse> out;
    for (const fs::path& file : sourceFiles(root / "render"))
        for (const Literal& l : literals(readSource(file)))
            if (operations.count(l.text)) out.push_back({fs::relative(file, root).generic_string(), l.line, l.text});
    return out;
}

std::string describe(const std::vector<WindowNameUse>& uses) {
    std::string text;
    for (const WindowNameUse& u : uses) text += u.file + ":" + std::to_string(u.line) + ": \"" + u.name + "\"\n";
    return text;
}

}  // namespace ju::test
