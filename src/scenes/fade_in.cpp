/*
 * Fades an Image up to the colour it had at its first activation, starting over each time the
 * object is switched on.
 */
#include "scenes/fade_in.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace ju::scenes {

void FadeIn::visitFields(FieldVisitor& v) { JU_FIELD(v, duration); }

void FadeIn::onActivate() {
    Image* image = object().getComponent<Image>();
    if (!image) return;
    // Read once only: on a later activation the image may still be clear or half faded, and that
    // would become the new target.
    if (!m_known) m_colour = image->color();
    m_known = true;
    m_elapsed = 0.0f;
    image->setColor(Vec4(Vec3(m_colour), 0.0f));
}

void FadeIn::onFrame() {
    Image* image = object().getComponent<Image>();
    if (!image || !m_known) return;
    m_elapsed += engine().time().deltaTime();
    const float f = duration > 0.0f ? std::min(m_elapsed / duration, 1.0f) : 1.0f;
    const Vec4 c(Vec3(m_colour), m_colour.w * f);
    if (image->color() != c) image->setColor(c);
}

}  // namespace ju::scenes
