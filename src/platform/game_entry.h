#pragma once
// What every way of playing needs to know of the game: its scenes and the one it opens on. The
// window, `jumpup sim` and the headless bots are all handed one of these.

#include <functional>
#include <string>

namespace ju {

class Engine;

struct GameEntry {
    /// registers every scene builder of the game with the engine
    std::function<void(Engine&)> registerScenes;
    /// the scene the session opens on
    std::string firstScene;
};

}  // namespace ju
