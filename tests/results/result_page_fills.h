#pragma once
// Watching the result page as a player would: its fills (every call of the page writes the
// user's points label once) and its buttons, found by the operations bound to them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace ju::test {

class ResultPageFills : public EngineObserver {
public:
    explicit ResultPageFills(EngineObserver& next) : m_next(next) {}
    int count = 0;

    void onText(const Object& o, std::string_view text) override {
        if (o.name() == "userMissionScoreText") ++count;
        m_next.onText(o, text);
    }
    void onSceneLoaded(const Scene& s) override { m_next.onSceneLoaded(s); }
    void onActiveChanged(const Object& o, bool active) override { m_next.onActiveChanged(o, active); }
    void onColor(const Object& o, const Vec4& c) override { m_next.onColor(o, c); }
    void onAnimParam(const Object& o, std::string_view p, const AnimValue& v) override { m_next.onAnimParam(o, p, v); }
    void onTrigger(const Object& e, const Object& v) override { m_next.onTrigger(e, v); }
    void onAudioPlay(const Object& o, std::string_view clip) override { m_next.onAudioPlay(o, clip); }

private:
    EngineObserver& m_next;
};

/// clicks the shown button bound to an operation, as a script's `click OperationName` does
inline void clickBound(Engine& engine, const std::string& operation) {
    for (Object* o : engine.allObjects())
        if (auto* b = o->getComponent<Button>(); b && b->boundTo(operation) && o->activeInHierarchy()) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no shown button bound to " << operation;
}

}  // namespace ju::test
