/*
 * Runs one bot session from boot to summary line, and formats durations for bot messages. The bot
 * is made only after a successful boot, and its error and summary are read after the engine has
 * shut down.
 */
#include "bots/bot.h"

#include <cstdio>

#include "platform/app.h"
#include "platform/app_setup.h"

namespace ju::bots {

SessionResult playSession(const HeadlessSession& game, const std::function<std::unique_ptr<Bot>(Engine&)>& makeBot,
                          std::ostream& out) {
    Engine engine(EngineConfig{game.framesPerSecond, game.seed});
    SessionResult result;
    std::string problem;
    if (!startHeadlessSession(engine, game, problem)) {
        result.error = problem;
        return result;
    }

    const std::unique_ptr<Bot> bot = makeBot(engine);
    engine.addSubsystem(bot.get());
    while (!bot->done() && !engine.app().quitRequested()) engine.runFrame();
    // The engine was given a bare pointer and outlives the bot, so the bot is taken out before it
    // is destroyed.
    engine.removeSubsystem(bot.get());
    engine.shutdown();

    result.error = bot->error();
    result.completed = result.error.empty();
    result.gameSeconds = engine.time().time();
    result.unsaved = unsavedData(engine);
    out << bot->summary() << '\n';
    return result;
}

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

}  // namespace ju::bots
