/*
 * Walks the engine's objects and folds what they would show into one 64-bit hash. The window size
 * and typing state go in first, then some render settings, then each active object's matrix and
 * component values, in the engine's object order. Shapes outside the camera's view are left out,
 * so their motion does not change the result. Game time is mixed in at the end, and only if
 * something seen on the way moves with time alone.
 */
#include "render/frame_signature.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/render_settings.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/view.h"
#include "render/frame_renderer.h"

namespace ju::render {

namespace {

/// FNV-1a over the bytes of what is drawn
class Hash {
public:
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) m_value = (m_value ^ p[i]) * 1099511628211ull;
    }
    // Hashes the value's raw bytes, so it suits numbers, vectors, enums and pointers. A type that
    // keeps its content elsewhere needs its own overload, because its bytes would give an address
    // and not the content.
    template <class T>
    void add(const T& value) {
        bytes(&value, sizeof value);
    }
    // The length goes in first to keep neighbouring strings apart: without it, "ab" then "c" would
    // feed the same bytes as "a" then "bc".
    void add(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 14695981039346656037ull;
};

/// whether a shape's bounding sphere reaches into the camera's view
bool inView(const Mat4& viewProjection, const ShapeRenderer& shape, const Mat4& world) {
    const Vec3 centre = Vec3(world * Vec4(shape.offset, 1.0f));
    const float scale =
        std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    // Half the size's diagonal, grown by the largest axis scale so that uneven scaling stays
    // covered. A size of (2, 2, 1) has diagonal 3, so at scale 2 the radius is 3.
    const float radius = glm::length(shape.size) * 0.5f * scale;
    // Gribb and Hartmann: the six planes straight from the matrix's rows
    const glm::mat4 m = glm::transpose(viewProjection);
    const Vec4 planes[] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const Vec4& p : planes) {
        // The planes come out with normals of any length. Dividing by it gives a distance in world
        // units that can be compared with the radius, and a zero normal is skipped to avoid
        // dividing by zero.
        const float length = glm::length(Vec3(p));
        if (length > 0.0f && (glm::dot(Vec3(p), centre) + p.w) / length < -radius) return false;
    }
    // A sphere just outside a corner can pass all six tests. That errs towards counting a shape,
    // which costs at most a needless redraw.
    return true;
}

}  // namespace

uint64_t frameSignature(Engine& engine, const CanvasFit& fit, const EditState& edit) {
    Hash h;
    const Camera* camera = drawingCamera(engine);
    const Mat4 viewProjection = camera ? cameraViewProjection(*camera, fit) : Mat4(1.0f);
    h.add(camera);
    h.add(fit.width);
    h.add(fit.height);
    h.add(edit.field);
    h.add(edit.text);
    h.add(edit.caretOn);
    if (const auto* settings = engine.findService<RenderSettings>()) {
        h.add(settings->fog);
        h.add(settings->fogColor);
        for (const char* name : {"_CurveStrength", "_BlinkingValue"}) h.add(settings->globalFloat(name));
    }
    // Spinning shapes and flying particles change with time alone.
    bool timeShows = false;
    for (Object* o : engine.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const Mat4 world = o->transform().localToWorldMatrix();
        const auto* shape = o->getComponent<ShapeRenderer>();
        // A shape out of the camera's view may move as it likes: it is not drawn.
        if (shape && shape->isActive() && camera && !inView(viewProjection, *shape, world)) continue;
        // A pivot that draws nothing itself (a turning prop's root, a limb's hinge) counts only
        // through what hangs from it, with their own transforms.
        if (!shape && !o->getComponent<Camera>() && !o->getComponent<Text3D>() && !o->getComponent<UiRect>() &&
            !o->getComponent<Canvas>())
            continue;
        // The object's address goes in too, so swapping one object for another with equal values
        // still changes the hash.
        h.add(o);
        h.bytes(&world[0][0], sizeof(float) * 16);
        if (const auto* s = shape; s && s->isActive()) {
            h.add(s->kind);
            h.add(s->size);
            h.add(s->color);
            h.add(s->offset);
            timeShows = timeShows || s->spin != 0.0f;
        }
        if (const auto* e = o->getComponent<ParticleEmitter>(); e && e->isActive() && e->isPlaying()) timeShows = true;
        if (const auto* c = o->getComponent<Camera>(); c && c->isActive()) {
            h.add(c->priority);
            h.add(c->fieldOfView);
            h.add(c->clearColor);
        }
        if (const auto* t = o->getComponent<Text3D>(); t && t->isActive()) {
            h.add(t->text());
            h.add(t->color);
            h.add(t->fontSize);
        }
        if (o->getComponent<UiRect>()) {
            const UiBox box = uiBox(*o);
            h.add(box.min);
            h.add(box.max);
        }
        if (const auto* i = o->getComponent<Image>(); i && i->isActive()) {
            h.add(i->color());
            h.add(i->sprite);
        }
        if (const auto* l = o->getComponent<Label>(); l && l->isActive()) {
            h.add(l->text());
            h.add(l->color);
            h.add(l->fontSize);
        }
        if (const auto* b = o->getComponent<Button>(); b && b->isActive()) {
            h.add(b->pressed());
            h.add(b->interactable);
        }
        if (const auto* s = o->getComponent<Slider>(); s && s->isActive()) h.add(s->value());
        if (const auto* f = o->getComponent<InputField>(); f && f->isActive()) h.add(f->text());
        if (const auto* c = o->getComponent<Canvas>(); c && c->isActive()) h.add(c->sortOrder);
    }
    // Mixing in the time makes the hash change whenever the clock does. It is left out otherwise,
    // or a scene at rest would never repeat its hash.
    if (timeShows) h.add(engine.time().time());
    return h.value();
}

}  // namespace ju::render
