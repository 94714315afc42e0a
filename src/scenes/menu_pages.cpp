/*
 * Derives button visibility afresh each late frame from the pages' own active flags.
 */
#include "scenes/menu_pages.h"

#include "platform/object.h"

namespace ju::scenes {

void MenuPages::onLateFrame() {
    bool open = false;
    for (const Object* page : pages) open = open || (page && page->activeSelf());
    // Equal flags mean a mismatch, so setActive runs only on a change.
    for (Object* button : pageButtons)
        if (button && button->activeSelf() == open) button->setActive(!open);
}

}  // namespace ju::scenes
