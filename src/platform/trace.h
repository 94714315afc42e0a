#pragma once
// The scenario trace: everything a player or a tester would want to see, as JSON Lines in the
// order it happens. Every record has "t" (game time, s), "u" (unscaled time, s), "f" (frame
// number) and "ev"; keys are sorted; numbers that are 32-bit floats are written as the shortest
// text that reads back to the same float, so the same run gives the same bytes.
//
// Records: scene, store, active, text, color, anim, trigger, audio, analytics, log, url (a web
// address the game asked to open), input (the runner's echo of each command) and dump.
// What a scene builder does while it builds (objects switched off, texts set) is the scene's
// authored state and is not reported; the dump shows it.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace ju {

/// Appends the value as compact JSON: object keys in byte order, floats as above, NaN and the
/// infinities as null, text that is not UTF-8 with U+FFFD in place of the bad bytes.
void appendJson(std::string& out, const nlohmann::json& value);
std::string toJsonLine(const nlohmann::json& value);

class TraceWriter final : public EngineObserver, public PrefsListener, public AnalyticsListener, public LogSink {
public:
    TraceWriter(Engine& engine, std::ostream& out);
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// starts listening to the engine, the store, analytics, the log and opened web addresses
    void attach();
    /// stops listening (before the engine shuts down, so teardown is not traced)
    void detach();

    /// writes one record: the fields given plus t, u, f and ev
    void write(std::string_view ev, nlohmann::json fields = nlohmann::json::object());
    /// writes a dump record of the loaded scenes, the store and every game component
    void writeDump();
    /// The dump as JSON, without t, u, f and ev.
    nlohmann::json dump() const;

    /// the object's name in the trace: its own, with "#2", "#3", ... for later objects of that name
    std::string nameOf(const Object& object) const;

    // ---- what the trace listens to ----
    void onSceneLoaded(const Scene& scene) override;
    void onActiveChanged(const Object& object, bool active) override;
    void onText(const Object& object, std::string_view text) override;
    void onColor(const Object& object, const Vec4& color) override;
    void onAnimParam(const Object& object, std::string_view param, const AnimValue& value) override;
    void onTrigger(const Object& entering, const Object& volume) override;
    void onAudioPlay(const Object& object, std::string_view clip) override;
    void onPrefsWrite(std::string_view key, const PrefsValue& value) override;
    void onAnalytics(std::string_view name, const nlohmann::json& fields) override;
    void onLog(const LogRecord& record) override;

private:
    /// objects of a scene still being built are not reported
    static bool reported(const Object& object);

    Engine& m_engine;
    std::ostream& m_out;
    std::string m_line;
    bool m_attached = false;
};

}  // namespace ju
