#include "render/frame_signature.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/render_settings.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "platform/view.h"
#include "render/frame_plan.h"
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

/// what a canvas object draws
void addUi(Hash& h, const Object& o, const CanvasFit& fit, const EditState& edit) {
    h.add(&o);
    h.add(fit.scale);
    h.add(fit.origin);
    if (o.getComponent<UiRect>()) {
        const UiBox box = uiBox(o);
        h.add(box.min);
        h.add(box.max);
    }
    if (const auto* i = o.getComponent<Image>(); i && i->isActive()) {
        h.add(i->color());
        h.add(i->sprite);
    }
    if (const auto* l = o.getComponent<Label>(); l && l->isActive()) {
        h.add(l->text());
        h.add(l->color);
        h.add(l->fontSize);
    }
    if (const auto* b = o.getComponent<Button>(); b && b->isActive()) {
        h.add(b->pressed());
        h.add(b->interactable);
    }
    if (const auto* s = o.getComponent<Slider>(); s && s->isActive()) h.add(s->value());
    if (const auto* f = o.getComponent<InputField>(); f && f->isActive()) {
        h.add(f->text());
        // The caret blinks only in the field being typed into: a field at rest shows no caret.
        if (edit.field == f) {
            h.add(edit.text);
            h.add(edit.caretOn);
        }
    }
    if (const auto* c = o.getComponent<Canvas>(); c && c->isActive()) h.add(c->sortOrder);
}

/// Where a shape can show on screen: its bounding sphere, lowered as the world bends it there,
/// as the box around the sphere's cube projects (the whole screen when it reaches the eye).
PixelRect shapeBounds(const Mat4& viewProjection, const Vec3& eye, const Vec2& ahead, float curve,
                      const ShapeRenderer& shape, const Mat4& world, const CanvasFit& fit) {
    Vec3 centre = Vec3(world * Vec4(shape.offset, 1.0f));
    const float scale =
        std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    float radius = glm::length(shape.size) * 0.5f * scale;
    if (curve != 0.0f) {
        // as the painter's own culling allows for the bend: the drop at the centre, and across the shape
        const float along = std::max(glm::dot(Vec2(centre.x - eye.x, centre.z - eye.z), ahead), 0.0f);
        centre.y -= curve * along * along;
        radius += curve * 2.0f * (along + radius) * radius;
    }
    const PixelRect screen{Vec2(0.0f), Vec2(static_cast<float>(fit.width), static_cast<float>(fit.height))};
    PixelRect r{Vec2(1e30f), Vec2(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p = centre + radius * Vec3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                              corner & 4 ? 1.0f : -1.0f);
        const Vec4 clip = viewProjection * Vec4(p, 1.0f);
        if (clip.w < 0.1f) return screen;  // at or behind the near plane
        const Vec2 pixel = (Vec2(clip) / clip.w * 0.5f + 0.5f) * screen.max;
        r.min = glm::min(r.min, pixel);
        r.max = glm::max(r.max, pixel);
    }
    // a pixel of margin for the edges' own coverage
    r.min = glm::max(r.min - Vec2(2.0f), screen.min);
    r.max = glm::min(r.max + Vec2(2.0f), screen.max);
    return r;
}

/// the world: its camera, its shapes in view, its 3D texts and what time does to them
void addWorld(Hash& whole, Engine& engine, const CanvasFit& fit, FrameSignature& out) {
    const Camera* camera = drawingCamera(engine);
    const Mat4 viewProjection = camera ? cameraViewProjection(*camera, fit) : Mat4(1.0f);
    whole.add(camera);
    float curve = 0.0f;
    if (const auto* settings = engine.findService<RenderSettings>()) {
        whole.add(settings->fog);
        whole.add(settings->fogColor);
        for (const char* name : {"_CurveStrength", "_BlinkingValue"}) whole.add(settings->globalFloat(name));
        curve = settings->globalFloat("_CurveStrength");
    }
    Vec3 eye(0.0f);
    Vec2 ahead(0.0f, 1.0f);
    if (camera) {
        const Transform& t = camera->transform();
        eye = t.position();
        ahead = Vec2(t.forward().x, t.forward().z);
        ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec2(0.0f, 1.0f);
    }
    // Spinning shapes and flying particles change with time alone.
    bool timeShows = false;
    for (Object* o : engine.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const auto* shape = o->getComponent<ShapeRenderer>();
        const auto* eyeOf = o->getComponent<Camera>();
        const auto* text = o->getComponent<Text3D>();
        const auto* emitter = o->getComponent<ParticleEmitter>();
        // A pivot that draws nothing itself (a turning prop's root, a limb's hinge) counts only
        // through what hangs from it, with their own transforms.
        if (!shape && !eyeOf && !text && !emitter) continue;
        const Mat4 world = o->transform().localToWorldMatrix();
        // A shape out of the camera's view may move as it likes: it is not drawn.
        if (shape && shape->isActive() && camera && !inView(viewProjection, *shape, world)) continue;
        const bool drawn = shape && shape->isActive();
        Hash own;
        Hash& h = drawn && !eyeOf && !text ? own : whole;
        h.add(o);
        h.bytes(&world[0][0], sizeof(float) * 16);
        if (drawn) {
            h.add(shape->kind);
            h.add(shape->size);
            h.add(shape->color);
            h.add(shape->offset);
            h.add(shape->blinking);
            timeShows = timeShows || shape->spin != 0.0f;
        }
        if (emitter && emitter->isActive() && emitter->isPlaying()) timeShows = true;
        if (eyeOf && eyeOf->isActive()) {
            h.add(eyeOf->priority);
            h.add(eyeOf->fieldOfView);
            h.add(eyeOf->clearColor);
        }
        if (text && text->isActive()) {
            // a name placed anew may jump anywhere: counted in the whole
            h.add(text->text());
            h.add(text->color);
            h.add(text->fontSize);
            h.add(text->offset);
        }
        if (&h == &own)
            out.shapes.push_back(
                {o, own.value(), shapeBounds(viewProjection, eye, ahead, curve, *shape, world, fit)});
    }
    if (timeShows) {
        out.shapesOnly = false;
        whole.add(engine.time().time());
    }
}

}  // namespace

void frameSignature(Engine& engine, const FramePlan& plan, const EditState& edit, FrameSignature& out) {
    out.shapes.clear();
    out.shapesOnly = true;
    Hash h;
    h.add(plan.fit.width);
    h.add(plan.fit.height);
    h.add(edit.field);
    h.add(plan.worldHidden);
    h.add(plan.worldHeld);
    h.add(engine.app().writesRefused().empty());  // the notice over everything
    // A held world shows the picture taken when its shade came, a hidden one nothing.
    if (!plan.worldHidden && !plan.worldHeld) addWorld(h, engine, plan.fit, out);
    h.add(plan.firstShown);
    for (size_t i = plan.firstShown; i < plan.items.size(); ++i)
        addUi(h, *plan.items[i].object, plan.items[i].fit, edit);
    out.whole = h.value();
    for (const FrameSignature::Shape& shape : out.shapes) {
        h.add(shape.object);
        h.add(shape.value);
    }
    out.value = h.value();
}

bool changedArea(const FrameSignature& before, const FrameSignature& now, PixelRect& area) {
    if (!before.shapesOnly || !now.shapesOnly || before.whole != now.whole ||
        before.shapes.size() != now.shapes.size())
        return false;
    bool any = false;
    for (size_t i = 0; i < now.shapes.size(); ++i) {
        const FrameSignature::Shape& a = before.shapes[i];
        const FrameSignature::Shape& b = now.shapes[i];
        // a shape come into view or gone from it: the list is another
        if (a.object != b.object) return false;
        if (a.value == b.value) continue;
        for (const PixelRect& r : {a.bounds, b.bounds}) {
            area.min = any ? glm::min(area.min, r.min) : r.min;
            area.max = any ? glm::max(area.max, r.max) : r.max;
            any = true;
        }
    }
    return any;
}

}  // namespace ju::render
