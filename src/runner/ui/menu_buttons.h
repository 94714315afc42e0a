#pragma once
// Small scene-switch components of the runner's screens: the first scene's start button, a
// menu's scene button and the level loader.

#include <string_view>

#include "platform/component.h"

namespace ju::runner {

/// The first scene's start button.
class StartButton : public ComponentOf<StartButton> {
public:
    static constexpr const char* k_className = "StartButton";
    /// the first start moves the first-use level from 0 to 1 (saved); then the runner's main scene loads at once
    void StartGame();
};

class MainMenu : public ComponentOf<MainMenu> {
public:
    static constexpr const char* k_className = "MainMenu";
    /// loads that scene at once
    void LoadScene(std::string_view name);
};

class LevelLoader : public ComponentOf<LevelLoader> {
public:
    static constexpr const char* k_className = "LevelLoader";
    /// loads that scene at once
    void LoadLevel(std::string_view name);
};

}  // namespace ju::runner
