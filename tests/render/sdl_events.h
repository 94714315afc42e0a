// SDL events as the window's input path receives them, made by the window tests.
#pragma once

#include <SDL.h>

namespace ju::test {

/// a key going down or up
inline SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

}  // namespace ju::test
