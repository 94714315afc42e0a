#include "platform/headless_session.h"

#include <cstdio>

#include "platform/app_setup.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "platform/ui_events.h"

namespace ju {

bool openSession(Engine& engine, const std::filesystem::path& dataFolder, const std::string& locale,
                 const std::filesystem::path& streamingAssets, std::string& error, SharedDataFolder shared) {
    if (!openDataFolder(engine, dataFolder, &error, shared)) return false;
    // Saves go to the disk off the game thread: no frame waits on an fsync.
    engine.fileWriter().startThread();
    engine.app().setLocale(locale);
    if (!streamingAssets.empty()) engine.app().setStreamingAssetsPath(streamingAssets);
    return true;
}

bool startHeadlessSession(Engine& engine, const HeadlessSession& session, std::string& error) {
    if (!openSession(engine, session.dataFolder, session.locale, session.streamingAssets, error)) return false;
    const GameEntry& game = session.game;
    if (game.registerScenes) game.registerScenes(engine);
    if (!engine.hasScene(game.firstScene)) {
        error = "the first scene '" + game.firstScene + "' is not registered";
        return false;
    }
    engine.loadScene(game.firstScene);
    engine.applyPendingSceneChanges();
    return true;
}

void runHeadlessBot(Engine& engine, Subsystem& bot, const std::function<bool()>& done) {
    engine.addSubsystem(&bot);
    while (!done() && !engine.app().quitRequested()) engine.runFrame();
    engine.removeSubsystem(&bot);
    engine.shutdown();
}

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

bool BotHand::noticed(bool inView) {
    if (!inView) {
        m_seen = -1.0;
        return false;
    }
    const double now = m_engine.time().time();
    if (m_seen < 0.0) m_seen = now;
    return now - m_seen >= m_reaction;
}

bool BotHand::reachable(const Object& object) const {
    if (!object.activeInHierarchy()) return false;
    const Object* hit = m_engine.service<UiEvents>().raycast(shownUiBox(object).center());
    for (; hit; hit = hit->parent())
        if (hit == &object) return true;
    return false;
}

Button* BotHand::button(std::string_view operation) const {
    for (Object* o : m_engine.allObjects()) {
        Button* b = o->getComponent<Button>();
        if (b && b->isActive() && b->interactable && b->boundTo(operation) && reachable(*o)) return b;
    }
    return nullptr;
}

void BotHand::tap(const Button& button) {
    const Vec2 at = shownUiBox(button.object()).center();
    auto& touch = m_engine.service<TouchInput>();
    touch.beginTouch(m_finger, at);
    touch.endTouch(m_finger, at);
}

}  // namespace ju
