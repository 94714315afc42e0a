#pragma once
// The few engine calls the contest makes on the objects the scene hands it: texts, colours,
// animation parameters and sounds, each written once here.

#include <string>
#include <string_view>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace ju::contest {

inline void setText(ju::Label* label, std::string_view text) { label->setText(text); }
inline void setText(ju::Text3D* text3d, std::string_view text) { text3d->setText(text); }
inline const std::string& textOf(const ju::Text3D* text3d) { return text3d->text(); }

/// the colour of the UI image on the object
inline void setColor(ju::Object* object, const ju::Vec4& colour) {
    if (auto* image = object->getComponent<ju::Image>()) image->setColor(colour);
}

/// a bool parameter of the object's animation state machine
inline void setBool(ju::Object* object, std::string_view parameter, bool value) {
    if (auto* animator = object->getComponent<ju::Animator>()) animator->setBool(parameter, value);
}

/// plays the source from its start (a playing source starts over)
inline void play(ju::AudioSource* source) { source->play(); }

}  // namespace ju::contest
