/*
 * Checks two namespace rules by scanning source text: each file in a game folder must open the
 * namespace named after that folder, and headers must hold no using-directive or
 * using-declaration. checkNamespaces walks the given folders, runs the first check on a file's
 * whole text and the second on each line of a header, and gathers the problems for describe to
 * print. The small scanners take a position and return the one after what they skipped, never past
 * the end of the text, so their results can be passed on to substr.
 */
#include "boundaries/namespace_rules.h"

#include <cctype>
#include <sstream>

#include "boundaries/source_scan.h"

namespace ju::test {

namespace fs = std::filesystem;

const std::vector<std::string_view>& gameNamespaceFolders() {
    static const std::vector<std::string_view> folders = {"bots",    "character", "contest", "flow",
                                                          "hazards", "results",   "runner",  "scenes"};
    return folders;
}

// Plain scanning rather than <regex>: the sanitizer build's optimiser warns inside std::regex.
namespace {

// The cast matters because the cctype functions are undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

size_t skipSpaces(std::string_view s, size_t i) {
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

/// the end of a name of word characters and "::" starting at i (i itself when there is none)
size_t skipQualifiedName(std::string_view s, size_t i) {
    while (i < s.size() && (isWordChar(s[i]) || s[i] == ':')) ++i;
    return i;
}

/// "namespace ju::<folder>" or "namespace ju::<folder>::inner", opened with "{"
bool opensOwnNamespace(std::string_view text, std::string_view folder) {
    const std::string head = "ju::" + std::string(folder);
    for (size_t at = text.find("namespace"); at != std::string_view::npos; at = text.find("namespace", at + 1)) {
        // Passes over the word as the tail of a longer name, such as my_namespace.
        if (at > 0 && isWordChar(text[at - 1])) continue;
        size_t i = at + 9;
        const size_t nameStart = skipSpaces(text, i);
        // No space after the keyword means a longer word or an unnamed namespace written as
        // namespace{.
        if (nameStart == i) continue;
        if (text.substr(nameStart, head.size()) != head) continue;
        i = nameStart + head.size();
        if (i < text.size() && isWordChar(text[i])) continue;  // ju::contestant is not ju::contest
        // Steps over each nested name: for ju::runner::data, i moves from the end of runner to the
        // end of data.
        while (text.substr(i, 2) == "::") {
            const size_t inner = i + 2;
            size_t end = inner;
            while (end < text.size() && isWordChar(text[end])) ++end;
            if (end == inner) break;
            i = end;
        }
        i = skipSpaces(text, i);
        // The brace tells an opened namespace from a mere mention such as `using namespace
        // ju::runner;`, which ends in a semicolon.
        if (i < text.size() && text[i] == '{') return true;
    }
    return false;
}

/// `using namespace x;` and `using x::y;`, not `using A = B;`
bool isUsingDirectiveOrDeclaration(std::string_view line) {
    size_t i = skipSpaces(line, 0);
    if (line.substr(i, 5) != "using") return false;
    i += 5;
    const size_t afterUsing = skipSpaces(line, i);
    if (afterUsing == i) return false;
    i = afterUsing;
    // The space after the keyword is required, so a name that only begins with namespace is
    // handled as a declaration below.
    if (line.substr(i, 9) == "namespace" && i + 9 < line.size() && isSpace(line[i + 9])) {
        const size_t nameStart = skipSpaces(line, i + 9);
        const size_t nameEnd = skipQualifiedName(line, nameStart);
        if (nameEnd == nameStart) return false;
        i = nameEnd;
    } else {
        const size_t nameEnd = skipQualifiedName(line, i);
        const std::string_view name = line.substr(i, nameEnd - i);
        const size_t lastColons = name.rfind("::");
        // An alias like `using A = B;` stops here, as A has no colons. For std::string the last
        // colons are at 3, and 3 + 2 is short of the length 11, so a name follows them.
        if (lastColons == std::string_view::npos || lastColons + 2 == name.size()) return false;
        i = nameEnd;
    }
    i = skipSpaces(line, i);
    return i < line.size() && line[i] == ';';
}

}  // namespace

std::vector<NamespaceProblem> checkNamespaces(const fs::path& root, const std::vector<std::string_view>& folders) {
    std::vector<NamespaceProblem> out;
    for (std::string_view folder : folders) {
        // A listed folder that is absent from root is no problem, so a partial tree can be
        // checked.
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::path& file : sourceFiles(root / folder)) {
            const std::string text = readSource(file);
            const std::string relative = fs::relative(file, root).generic_string();
            if (!opensOwnNamespace(text, folder))
                out.push_back({relative, 0, "nothing in namespace ju::" + std::string(folder)});
            // Only headers go on to the line check, because a using there would reach every file
            // that includes them.
            if (file.extension() != ".h") continue;
            std::istringstream lines(text);
            std::string line;
            for (int number = 1; std::getline(lines, line); ++number)
                if (isUsingDirectiveOrDeclaration(line))
                    out.push_back({relative, number, "a using-directive or using-declaration in a header"});
        }
    }
    return out;
}

std::string describe(const std::vector<NamespaceProblem>& problems) {
    std::string text;
    for (const NamespaceProblem& p : problems) text += p.file + ":" + std::to_string(p.line) + ": " + p.what + "\n";
    return text;
}

}  // namespace ju::test
