#include "scenes/contest_screen.h"

#include <cstdlib>
#include <string>

#include "contest/player_colidcheck.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/movement.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"

using namespace ju::contest;

namespace ju::scenes {

void ContestScreen::visitFields(FieldVisitor& v) {
    JU_FIELD(v, levelLabel);
    JU_FIELD(v, scoreBoard);
    JU_FIELD(v, steeringHint);
}

void ContestScreen::onStart() {
    // A contest opened without the loader (a test, a script) plays level 1's stage.
    const int32_t level = engine().prefs().getInt("CurrentLevelSave");
    if (levelLabel) levelLabel->setText("Level " + std::to_string(level > 0 ? level : 1));
    m_countdownColours.clear();
    for (const Label* l : countdowns) m_countdownColours.push_back(l ? l->color : Vec4(1.0f));
}

void ContestScreen::onLateFrame() {
    if (scoreBoard) {
        bool verdict = false;
        for (const Object* view : resultViews) verdict = verdict || (view && view->activeInHierarchy());
        if (scoreBoard->activeSelf() != verdict) scoreBoard->setActive(verdict);
    }

    // The rival's countdown runs on below zero in its label; the screen shows none of that.
    for (size_t i = 0; i < countdowns.size() && i < m_countdownColours.size(); ++i) {
        Label* l = countdowns[i];
        if (!l) continue;
        const bool below = !l->text().empty() && l->text()[0] == '-';
        Vec4 c = m_countdownColours[i];
        if (below) c.w = 0.0f;
        if (l->color != c) l->color = c;
    }

    // A confirmed fall ends the try, and the fallen figure stands in for the character until the
    // reset: the hidden body stays where it went down, so neither the pad nor the boost carries
    // it on over the stair into the pass volume.
    const bool fallen = contest && contest->DummyCharacter && contest->DummyCharacter->activeSelf();
    if (fallen != m_fallen) {
        m_fallen = fallen;
        if (walkerInput) walkerInput->setEnabled(!fallen);
    }
    if (fallen) {
        for (Object* o : {jumpButton, steeringHint})
            if (o && o->activeSelf()) o->setActive(false);
    }
}

}  // namespace ju::scenes
