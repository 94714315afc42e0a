/*
 * Turns engine events into JSON lines, one object per event, stamped with the clocks and the frame
 * number. attach registers the writer as observer, listener, log sink and URL opener; the event
 * methods then build a small JSON value and hand it to write, which serializes it through
 * appendJson into a reused buffer. dump instead walks the engine's objects, components and stored
 * preferences and returns one large value, which writeDump sends through the same write. detach
 * undoes the registrations and also runs from the destructor.
 */
#include "platform/trace.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/field.h"
#include "platform/float_text.h"
#include "platform/object.h"

namespace ju {

// ---------------------------------------------------------------- JSON text

namespace {

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // 0.5 survives the round trip through float and takes the first branch; the double 0.1 does
    // not and is written with double precision.
    const auto narrow = static_cast<float>(value);
    // A value that is exactly a float (every float field is) gets the float's shortest text.
    if (static_cast<double>(narrow) == value)
        appendShortest(out, narrow);
    else
        appendShortest(out, value);
}

/// length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one
size_t utf8Sequence(std::string_view text, size_t i) {
    // Decodes as it checks: for E2 82 AC the code starts as 0x2, becomes 0x82 and then 0x20AC, and
    // the result is 3.
    const auto c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t code = 0;
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong two-byte forms; a continuation
    // byte in first place also falls through to 0.
    if (c >= 0xC2 && c <= 0xDF)
        length = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        length = 4, code = c & 0x07;
    else
        return 0;
    // Has to come before the loop, which reads text[i + k] unchecked.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        code = (code << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Appends text as a quoted JSON string that stays valid UTF-8 whatever bytes come in. The short
// escapes are handled in the switch, other control bytes by their hex code, and the rest is copied
// one whole sequence at a time. Each continue in the switch goes on with the for loop.
void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
            case '"':
                out += "\\\"";
                ++i;
                continue;
            case '\\':
                out += "\\\\";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            default: break;
        }
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20) {
            static const char* const hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
            ++i;
            continue;
        }
        const size_t length = utf8Sequence(text, i);
        if (length == 0) {
            // Only one byte is skipped, so reading resumes right after it: E2 82 followed by the
            // letter A gives two replacement characters and then the A.
            out += "\\ufffd";
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    out += '"';
}

}  // namespace

// Writes value without spaces or line breaks and calls itself for nested arrays and objects. It
// appends, so whatever out already holds stays in front.
void appendJson(std::string& out, const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::null:
        case Type::discarded: out += "null"; return;
        case Type::boolean: out += value.get<bool>() ? "true" : "false"; return;
        case Type::number_integer: out += std::to_string(value.get<int64_t>()); return;
        case Type::number_unsigned: out += std::to_string(value.get<uint64_t>()); return;
        case Type::number_float: appendNumber(out, value.get<double>()); return;
        case Type::string: appendString(out, value.get_ref<const std::string&>()); return;
        case Type::binary: out += "null"; return;
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                appendJson(out, element);
            }
            out += ']';
            return;
        }
        case Type::object: {
            // nlohmann's objects are std::maps: the keys come sorted.
            out += '{';
            bool first = true;
            for (const auto& [key, element] : value.items()) {
                if (!first) out += ',';
                first = false;
                appendString(out, key);
                out += ':';
                appendJson(out, element);
            }
            out += '}';
            return;
        }
    }
}

std::string toJsonLine(const nlohmann::json& value) {
    std::string out;
    appendJson(out, value);
    return out;
}

// ---------------------------------------------------------------- the writer

TraceWriter::TraceWriter(Engine& engine, std::ostream& out) : m_engine(engine), m_out(out) {}

// If the writer is still attached, the engine must be alive here, since detach calls into it.
TraceWriter::~TraceWriter() { detach(); }

// Repeated calls do nothing, so the log is not given this sink twice.
void TraceWriter::attach() {
    if (m_attached) return;
    m_attached = true;
    m_engine.setObserver(this);
    m_engine.prefs().setListener(this);
    m_engine.analytics().setListener(this);
    m_engine.log().addSink(this);
    // The lambda keeps a bare this, so detach has to clear the opener before the writer goes away.
    m_engine.app().setUrlOpener([this](const std::string& url) { write("url", {{"url", url}}); });
}

void TraceWriter::detach() {
    if (!m_attached) return;
    m_attached = false;
    m_engine.setObserver(nullptr);
    m_engine.prefs().setListener(nullptr);
    m_engine.analytics().setListener(nullptr);
    m_engine.log().removeSink(this);
    m_engine.app().setUrlOpener(nullptr);
}

// Adds the stamp to fields and writes the line. The four stamp keys are set last, so a field
// already named t, u, f or ev is overwritten. Inside a physics step, t is that step's time. The
// stream is not flushed here.
void TraceWriter::write(std::string_view ev, nlohmann::json fields) {
    const GameTime& time = m_engine.time();
    fields["t"] = time.time();
    fields["u"] = time.unscaledTime();
    fields["f"] = time.frameCount();
    fields["ev"] = ev;
    m_line.clear();
    appendJson(m_line, fields);
    m_line += '\n';
    m_out.write(m_line.data(), static_cast<std::streamsize>(m_line.size()));
}

// Numbers objects that share a name by ascending id across the kept scene and the loaded ones:
// with ids 4, 9 and 12 all named Coin, the last is Coin#3. Objects awaiting destruction are not
// counted, so once id 4 is pending the same object is written as Coin#2. Each call scans those
// scenes in full.
std::string TraceWriter::nameOf(const Object& object) const {
    int earlier = 0;
    auto count = [&](const Scene& scene) {
        for (const auto& o : scene.objects())
            if (o.get() != &object && !o->destroyPending() && o->id() < object.id() && o->name() == object.name())
                ++earlier;
    };
    if (const Scene* kept = m_engine.keptScene()) count(*kept);
    for (const auto& scene : m_engine.loadedScenes()) count(*scene);
    return earlier == 0 ? object.name() : object.name() + "#" + std::to_string(earlier + 1);
}

bool TraceWriter::reported(const Object& object) { return object.scene().live(); }

// ---------------------------------------------------------------- the dump

namespace {

nlohmann::json vecJson(const float* v, int n) {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < n; ++i) out.push_back(static_cast<double>(v[i]));
    return out;
}

/// Reads a component's fields into JSON: values as they are, references as object names.
class DumpVisitor final : public FieldVisitor {
public:
    // The visitor points into its own m_result and holds names by reference, so it must not be
    // copied and names must outlive it.
    explicit DumpVisitor(const std::unordered_map<const Object*, std::string>& names) : m_names(names) {
        m_stack.push_back(&m_result);
    }
    nlohmann::json take() { return std::move(m_result); }

    void field(std::string_view name, bool& v) override { put(name, v); }
    void field(std::string_view name, int32_t& v) override { put(name, v); }
    void field(std::string_view name, float& v) override { put(name, static_cast<double>(v)); }
    void field(std::string_view name, std::string& v) override { put(name, v); }
    void field(std::string_view name, Vec3& v) override { put(name, vecJson(&v.x, 3)); }
    void field(std::string_view name, Vec4& v) override { put(name, vecJson(&v.x, 4)); }
    void reference(std::string_view name, const RefSlot& ref) override {
        const Object* target = ref.target(ref.slot);
        auto it = target ? m_names.find(target) : m_names.end();
        // A reference to an object outside the loaded scenes (destroyed, or not yet placed) reads null.
        put(name, it == m_names.end() ? nlohmann::json(nullptr) : nlohmann::json(it->second));
    }
    void beginList(std::string_view name, size_t) override {
        nlohmann::json& top = *m_stack.back();
        nlohmann::json* list = nullptr;
        // Inside a list the new list is an unnamed element; inside an object it is stored under
        // name. The pointer kept on the stack stays good because the parent gets no new entries
        // until endList pops the child.
        if (top.is_array()) {
            top.push_back(nlohmann::json::array());
            list = &top.back();
        } else {
            list = &(top[std::string(name)] = nlohmann::json::array());
        }
        m_stack.push_back(list);
    }
    void endList() override {
        // The root object stays on the stack, so put and beginList have somewhere to write even
        // after an unmatched endList.
        if (m_stack.size() > 1) m_stack.pop_back();
    }

private:
    void put(std::string_view name, nlohmann::json value) {
        nlohmann::json& top = *m_stack.back();
        if (top.is_array())
            top.push_back(std::move(value));
        else
            top[std::string(name)] = std::move(value);
    }

    const std::unordered_map<const Object*, std::string>& m_names;
    nlohmann::json m_result = nlohmann::json::object();
    std::vector<nlohmann::json*> m_stack;
};

nlohmann::json prefsValueJson(const PrefsValue& value) {
    switch (value.kind()) {
        case PrefsKind::Int: return {{"type", "int"}, {"value", value.asInt()}};
        case PrefsKind::Float: return {{"type", "float"}, {"value", static_cast<double>(value.asFloat())}};
        case PrefsKind::String: return {{"type", "string"}, {"value", value.asString()}};
    }
    return nullptr;
}

}  // namespace

// Builds a snapshot in two passes: the first gives the objects their names, the second reads
// component fields. The order matters because a reference may point to an object later in the
// list, whose name must already be known.
nlohmann::json TraceWriter::dump() const {
    const std::vector<Object*> objects = m_engine.allObjects();
    std::unordered_map<const Object*, std::string> names;
    std::unordered_map<std::string, int> seen;
    nlohmann::json objectsJson = nlohmann::json::object();
    for (const Object* o : objects) {
        // Counting per name gives Coin, Coin#2, Coin#3 in list order; objectsJson is keyed by
        // name, so objects sharing one would otherwise overwrite each other.
        const int n = ++seen[o->name()];
        std::string name = n == 1 ? o->name() : o->name() + "#" + std::to_string(n);
        const Vec3 p = o->transform().position();
        objectsJson[name] = {{"active", o->activeSelf()}, {"pos", vecJson(&p.x, 3)}};
        names.emplace(o, std::move(name));
    }

    // Instances of a class in creation order; a class with several instances becomes a list.
    std::unordered_map<std::string, std::vector<nlohmann::json>> instances;
    for (const Object* o : objects)
        for (const auto& c : o->components()) {
            if (!c->isGameComponent()) continue;
            DumpVisitor visitor(names);
            c->visitFields(visitor);
            instances[std::string(c->className())].push_back(visitor.take());
        }
    nlohmann::json components = nlohmann::json::object();
    // One instance gives a plain object, two or more an array, so a reader has to accept both
    // shapes for a class.
    for (auto& [cls, list] : instances)
        components[cls] = list.size() == 1 ? std::move(list.front()) : nlohmann::json(std::move(list));

    nlohmann::json store = nlohmann::json::object();
    m_engine.prefs().forEach(
        [&](std::string_view key, const PrefsValue& value) { store[std::string(key)] = prefsValueJson(value); });

    const auto& scenes = m_engine.loadedScenes();
    return {{"scene", scenes.empty() ? nlohmann::json(nullptr) : nlohmann::json(scenes.front()->name())},
            {"store", std::move(store)},
            {"objects", std::move(objectsJson)},
            {"components", std::move(components)}};
}

void TraceWriter::writeDump() { write("dump", dump()); }

// ---------------------------------------------------------------- events

void TraceWriter::onSceneLoaded(const Scene& scene) { write("scene", {{"name", scene.name()}}); }

void TraceWriter::onActiveChanged(const Object& object, bool active) {
    if (reported(object)) write("active", {{"obj", nameOf(object)}, {"value", active}});
}

void TraceWriter::onText(const Object& object, std::string_view text) {
    if (reported(object)) write("text", {{"obj", nameOf(object)}, {"value", std::string(text)}});
}

void TraceWriter::onColor(const Object& object, const Vec4& color) {
    if (reported(object)) write("color", {{"obj", nameOf(object)}, {"value", vecJson(&color.x, 4)}});
}

void TraceWriter::onAnimParam(const Object& object, std::string_view param, const AnimValue& value) {
    if (!reported(object)) return;
    nlohmann::json v;
    if (const bool* b = std::get_if<bool>(&value))
        v = *b;
    else if (const int32_t* i = std::get_if<int32_t>(&value))
        v = *i;
    else if (const float* f = std::get_if<float>(&value))
        v = static_cast<double>(*f);
    else
        v = "trigger";
    write("anim", {{"obj", nameOf(object)}, {"param", std::string(param)}, {"value", std::move(v)}});
}

void TraceWriter::onTrigger(const Object& entering, const Object& volume) {
    write("trigger", {{"obj", nameOf(entering)}, {"volume", nameOf(volume)}, {"tag", volume.tag()}});
}

void TraceWriter::onAudioPlay(const Object& object, std::string_view clip) {
    if (reported(object)) write("audio", {{"obj", nameOf(object)}, {"clip", std::string(clip)}});
}

// The key is added beside the type and the value; indexing also turns a null result into an
// object, as nlohmann does for null values.
void TraceWriter::onPrefsWrite(std::string_view key, const PrefsValue& value) {
    nlohmann::json fields = prefsValueJson(value);
    fields["key"] = key;
    write("store", std::move(fields));
}

void TraceWriter::onAnalytics(std::string_view name, const nlohmann::json& fields) {
    // Payloads that are not objects are replaced by an empty one, since a key cannot be set on an
    // array or a scalar. A payload field called name is overwritten by the event's own.
    nlohmann::json record = fields.is_object() ? fields : nlohmann::json::object();
    record["name"] = name;
    write("analytics", std::move(record));
}

void TraceWriter::onLog(const LogRecord& record) {
    // Only two levels are told apart: whatever is not Warning is written as error.
    write("log", {{"level", record.level == LogLevel::Warning ? "warning" : "error"}, {"message", record.message}});
}

}  // namespace ju
