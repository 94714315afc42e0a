/*
 * Turns JSON text into a tree by driving nlohmann's SAX parser with a builder that can refuse the
 * text midway. Values go into the innermost open container, found on a stack of pointers into the
 * tree, and a handler that returns false ends the parse. The builder writes straight into the
 * result's value and problem; an empty problem is what counts as success, so every refusal has to
 * set one.
 */
#include "platform/json_read.h"

#include <utility>
#include <vector>

namespace ju {

namespace {

using nlohmann::json;

/// Builds the tree from the parser's events and stops the parse at the first refusal.
class TreeBuilder {
public:
    TreeBuilder(json& root, std::string& problem, int maxDepth)
        : m_root(root), m_problem(problem), m_maxDepth(maxDepth) {}

    bool null() { return add(json(nullptr)); }
    bool boolean(bool v) { return add(json(v)); }
    bool number_integer(json::number_integer_t v) { return add(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return add(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return add(json(v)); }
    bool string(json::string_t& v) { return add(json(std::move(v))); }
    bool binary(json::binary_t& v) { return add(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& k) {
        json& object = *m_open.back();
        if (object.contains(k)) {
            m_problem = "gives the key '" + k + "' twice in one object";
            return false;
        }
        // One key serves every depth: a container is placed under it when it starts, before its
        // own keys overwrite it.
        m_key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // The library's text opens with an exception id and a position; the cut keeps it from
        // "syntax error" on, and text without that phrase stays whole.
        if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        m_problem = "is not valid JSON at byte " + std::to_string(position) + ": " + what;
        return false;
    }

private:
    json* place(json&& value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        json& slot = parent[m_key];
        slot = std::move(value);
        return &slot;
    }
    bool add(json&& value) {
        place(std::move(value));
        return true;
    }
    bool open(json&& container) {
        // Tested before the container is placed: with maxDepth 2, "[[1]]" passes, while the third
        // bracket of "[[[1]]]" finds two open and is refused.
        if (static_cast<int>(m_open.size()) >= m_maxDepth) {
            m_problem = "nests arrays and objects deeper than " + std::to_string(m_maxDepth) + " levels";
            return false;
        }
        m_open.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        m_open.pop_back();
        return true;
    }

    json& m_root;
    std::string& m_problem;
    const int m_maxDepth;
    // The open containers, outermost first. A pointer stays good while its container is open:
    // only the innermost container grows.
    std::vector<json*> m_open;
    std::string m_key;
};

}  // namespace

JsonRead readJson(std::string_view text, int maxDepth) {
    JsonRead read;
    TreeBuilder builder(read.value, read.problem, maxDepth);
    const bool ok = json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok && read.problem.empty()) read.problem = "is not valid JSON";
    // A refused parse leaves the part built so far in value; it is reset to null so no caller
    // takes it for the whole.
    if (!read.ok()) read.value = json();
    return read;
}

}  // namespace ju
