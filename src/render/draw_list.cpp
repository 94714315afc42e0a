#include "render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/render_settings.h"
#include "platform/transform.h"

namespace ju::render {

namespace {

// The global shader values the scene's materials read.
const int32_t k_curveStrengthId = RenderSettings::propertyToID("_CurveStrength");
const int32_t k_blinkingValueId = RenderSettings::propertyToID("_BlinkingValue");

/// where the light comes from when the stage has no sun
const Vec3 k_defaultToLight = glm::normalize(Vec3(-0.35f, 0.8f, -0.5f));

/// the largest of a transform's scales along its three axes
float largestScale(const Mat4& world) {
    return std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
}

/// whether any of the shape, bent as the world bends, can be in the camera's view
bool inSight(const WorldView& w, const ShapeRenderer& shape, const Mat4& world) {
    Vec3 centre = Vec3(world * Vec4(shape.offset, 1.0f));
    const float radius = glm::length(shape.size) * 0.5f * largestScale(world);
    // where the bend puts it (the vertex shader's drop at its centre)
    const float ahead = std::max(glm::dot(Vec2(centre.x - w.eye.x, centre.z - w.eye.z), w.ahead), 0.0f);
    centre.y -= w.curve * ahead * ahead;
    // Gribb and Hartmann: the six planes straight from the matrix's rows
    const glm::mat4 m = glm::transpose(w.viewProjection);
    const Vec4 planes[] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // the bend also tilts a long shape: allow for its drop across the shape's own length
    const float slack = w.curve * 2.0f * (ahead + radius) * radius;
    for (const Vec4& p : planes) {
        const float length = glm::length(Vec3(p));
        if (length > 0.0f && (glm::dot(Vec3(p), centre) + p.w) / length < -(radius + slack)) return false;
    }
    return true;
}

/// Where a shape can show on screen: its bounding sphere, lowered as the world bends it there,
/// as the box around the sphere's cube projects (the whole screen when it reaches the eye).
PixelRect shapeBounds(const WorldView& w, const ShapeRenderer& shape, const Mat4& world, int width, int height) {
    Vec3 centre = Vec3(world * Vec4(shape.offset, 1.0f));
    float radius = glm::length(shape.size) * 0.5f * largestScale(world);
    if (w.curve != 0.0f) {
        // as the painter's own culling allows for the bend: the drop at the centre, and across the shape
        const float along = std::max(glm::dot(Vec2(centre.x - w.eye.x, centre.z - w.eye.z), w.ahead), 0.0f);
        centre.y -= w.curve * along * along;
        radius += w.curve * 2.0f * (along + radius) * radius;
    }
    const PixelRect screen{Vec2(0.0f), Vec2(static_cast<float>(width), static_cast<float>(height))};
    PixelRect r{Vec2(1e30f), Vec2(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p =
            centre + radius * Vec3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
        const Vec4 clip = w.viewProjection * Vec4(p, 1.0f);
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

/// the shape's transform this frame: a spinning one turned about its parent's up axis, so a coin
/// stood on its edge turns like one
Mat4 spunWorld(const ShapeRenderer& shape, const Mat4& world, float time) {
    if (shape.spin == 0.0f) return world;
    const Transform& t = shape.object().transform();
    const Mat4 parent = t.parent() ? t.parent()->localToWorldMatrix() : Mat4(1.0f);
    const float angle = glm::radians(std::fmod(shape.spin * time, 360.0f));
    return parent * glm::rotate(Mat4(1.0f), angle, Vec3(0.0f, 1.0f, 0.0f)) * t.localMatrix();
}

Camera* cameraAmong(const std::vector<Object*>& objects) {
    // Of the active cameras the highest priority draws; the first made wins a tie.
    Camera* camera = nullptr;
    for (Object* o : objects) {
        if (!o->activeInHierarchy()) continue;
        Camera* c = o->getComponent<Camera>();
        if (c && c->isActive() && (!camera || c->priority > camera->priority)) camera = c;
    }
    return camera;
}

/// a list with nothing of the world in it, at this frame's time
void clearWorld(const Engine& engine, DrawList& list) {
    list.world = WorldView{};
    list.shapes.clear();
    list.texts.clear();
    list.specks.clear();
    list.namePanels.clear();
    list.timeShows = false;
    list.time = static_cast<float>(engine.time().time());
}

void gatherWorldOf(Engine& engine, const CanvasFit& fit, const std::vector<Object*>& objects, DrawList& list) {
    const int width = fit.width, height = fit.height;
    clearWorld(engine, list);
    WorldView& w = list.world;
    Camera* camera = cameraAmong(objects);
    if (!camera) return;
    w.shown = true;
    w.camera = &camera->object();
    w.clearColor = camera->clearColor;
    const RenderSettings* settings = engine.findService<RenderSettings>();
    w.fog = settings && settings->fog;
    if (settings) w.fogColour = Vec3(settings->fogColor);
    w.curve = settings ? settings->globalFloat(k_curveStrengthId) : 0.0f;
    w.blink = settings ? std::clamp(settings->globalFloat(k_blinkingValueId), 0.0f, 1.0f) : 0.0f;
    const Transform& eye = camera->transform();
    w.viewProjection = cameraViewProjection(*camera, fit);
    w.eye = eye.position();
    const Vec2 ahead(eye.forward().x, eye.forward().z);
    w.ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vec2(0.0f, 1.0f);
    w.focal = static_cast<float>(height) * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    // The light comes from the stage's sun when it has one.
    w.toLight = k_defaultToLight;
    if (Object* sun = engine.findObject("Sun")) w.toLight = -sun->transform().forward();

    for (Object* o : objects) {
        if (!o->activeInHierarchy()) continue;
        if (const auto* shape = o->getComponent<ShapeRenderer>(); shape && shape->isActive()) {
            const Mat4 world = o->transform().localToWorldMatrix();
            if (inSight(w, *shape, world)) {
                ShapeDraw s;
                s.object = o;
                s.kind = shape->kind;
                s.world = spunWorld(*shape, world, list.time);
                s.size = shape->size;
                s.offset = shape->offset;
                s.color = shape->color;
                s.blinking = shape->blinking;
                s.distance = glm::length(Vec3(world * Vec4(shape->offset, 1.0f)) - w.eye);
                s.bounds = shapeBounds(w, *shape, world, width, height);
                list.shapes.push_back(s);
                list.timeShows = list.timeShows || shape->spin != 0.0f;
            }
        }
        if (const auto* t = o->getComponent<Text3D>(); t && t->isActive() && !t->text().empty())
            list.texts.push_back({o->transform().position() + t->offset, &t->text(), t->color, t->fontSize});
        if (const auto* e = o->getComponent<ParticleEmitter>(); e && e->isActive()) {
            particlesOf(*e, list.specks);
            list.timeShows = list.timeShows || e->isPlaying();
        }
    }
    if (list.texts.empty()) return;
    // The panels drawn over the stage: the names keep clear of them rather than slide under.
    for (Object* o : objects) {
        const Image* image = o->activeInHierarchy() ? o->getComponent<Image>() : nullptr;
        if (!image || !image->isActive() || image->color().w < 0.5f) continue;
        UiBox box;
        if (!drawnUiBox(*o, box)) continue;
        const Vec2 size = box.size();
        // controls and bars, not the small marks, and not the overlays that hide the whole stage
        if (size.x < 60.0f || size.y < 60.0f || size.y > k_canvasSize.y * 0.6f) continue;
        list.namePanels.push_back({fit.origin + box.min * fit.scale, fit.origin + box.max * fit.scale});
    }
}

void gatherUi(const UiItem& item, const EditState& edit, UiDraw& d) {
    const Object& object = *item.object;
    d = UiDraw{};
    d.object = &object;
    d.fit = item.fit;
    d.clip = item.clip;
    d.box = uiBox(object);
    const Button* button = object.getComponent<Button>();
    d.button = button && button->isActive();
    d.pressed = d.button && button->pressed();
    d.dimmed = d.button && !button->interactable;
    if (const Image* image = object.getComponent<Image>(); image && image->isActive()) {
        d.image = true;
        d.imageColor = image->color();
        d.sprite = &image->sprite;
    }
    if (const Slider* slider = object.getComponent<Slider>(); slider && slider->isActive()) {
        d.slider = true;
        d.sliderValue = slider->value();
    }
    if (const InputField* field = object.getComponent<InputField>(); field && field->isActive()) {
        d.field = true;
        d.editing = edit.field == field;
        d.fieldText = d.editing ? &edit.text : &field->text();
        // the caret blinks only in the field being typed into: a field at rest shows none
        d.caretOn = d.editing && edit.caretOn;
    }
    if (const Label* label = object.getComponent<Label>(); label && label->isActive()) {
        d.label = true;
        d.labelText = &label->text();
        d.labelColor = label->color;
        d.fontSize = label->fontSize;
        const Button* parent = object.parent() ? object.parent()->getComponent<Button>() : nullptr;
        d.labelSunk = parent && parent->pressed();
    }
}

/// FNV-1a over the bytes of what is drawn
class Hash {
public:
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) m_value = (m_value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& value) {
        bytes(&value, sizeof value);
    }
    void add(const std::string* s) {
        add(s->size());
        bytes(s->data(), s->size());
    }
    void add(const Mat4& m) { bytes(&m[0][0], sizeof(float) * 16); }
    void add(const PixelClip& c) {
        add(c.on);
        if (c.on) all(c.x, c.y, c.w, c.h);
    }
    void add(const CanvasFit& f) { all(f.width, f.height, f.scale, f.origin); }
    void add(const PixelRect& r) { all(r.min, r.max); }
    /// each of the values in turn
    template <class... T>
    void all(const T&... values) {
        (add(values), ...);
    }
    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 14695981039346656037ull;
};

void addWorld(Hash& h, const WorldView& w) {
    h.add(w.shown);
    if (w.shown)
        h.all(w.clearColor, w.viewProjection, w.eye, w.ahead, w.focal, w.toLight, w.fog, w.fogColour, w.curve, w.blink);
}

void addShape(Hash& h, const ShapeDraw& s) { h.all(s.object, s.kind, s.world, s.size, s.offset, s.color, s.blinking); }

void addUi(Hash& h, const UiDraw& d) {
    h.all(d.object, d.fit, d.clip, d.box.min, d.box.max);
    h.all(d.image, d.button, d.pressed, d.dimmed, d.slider, d.field, d.label);
    if (d.image) h.all(d.imageColor, d.sprite);
    if (d.slider) h.add(d.sliderValue);
    if (d.field) h.all(d.fieldText, d.editing, d.caretOn);
    if (d.label) h.all(d.labelText, d.labelColor, d.fontSize, d.labelSunk);
}

}  // namespace

Camera* drawingCamera(Engine& engine) { return cameraAmong(engine.allObjects()); }

Mat4 cameraViewProjection(const Camera& camera, const CanvasFit& fit) {
    const Transform& eye = camera.transform();
    const Vec3 position = eye.position();
    const Mat4 view = glm::lookAtLH(position, position + eye.forward(), eye.up());
    const float aspect = static_cast<float>(fit.width) / static_cast<float>(fit.height);
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, 0.1f, 400.0f);
    return projection * view;
}

void gatherWorld(Engine& engine, const CanvasFit& fit, DrawList& list) {
    gatherWorldOf(engine, fit, engine.allObjects(), list);
}

void gatherDrawList(Engine& engine, const FramePlan& plan, const EditState& edit, DrawList& list) {
    list.fit = plan.fit;
    list.worldHidden = plan.worldHidden;
    list.worldHeld = plan.worldHeld;
    list.notice = !engine.app().writesRefused().empty();
    list.panels = plan.panels;
    // A held world shows the picture taken when its shade came, a hidden one nothing: neither is
    // gathered (the painter gathers the held one itself when it must take its picture).
    if (plan.worldHidden || plan.worldHeld)
        clearWorld(engine, list);
    else
        gatherWorld(engine, plan.fit, list);
    const size_t shown = plan.items.size() - std::min(plan.firstShown, plan.items.size());
    list.ui.resize(shown);
    for (size_t i = 0; i < shown; ++i) gatherUi(plan.items[plan.firstShown + i], edit, list.ui[i]);
}

void fingerprint(const DrawList& list, FrameFingerprint& out) {
    out.shapes.clear();
    Hash h;
    h.all(list.fit, list.worldHidden, list.worldHeld, list.notice);
    for (const SolidPanel& p : list.panels) h.all(p.at, p.size, p.clip);
    addWorld(h, list.world);
    h.add(list.texts.size());
    for (const TextDraw& t : list.texts) h.all(t.at, t.text, t.color, t.fontSize);
    h.add(list.namePanels.size());
    for (const PixelRect& r : list.namePanels) h.add(r);
    h.add(list.specks.size());
    for (const Particle& p : list.specks) h.all(p.position, p.size, p.color);
    // Spinning shapes and flying specks change with time alone.
    out.shapesOnly = !list.timeShows;
    if (list.timeShows) h.add(list.time);
    h.add(list.ui.size());
    for (const UiDraw& d : list.ui) addUi(h, d);
    out.whole = h.value();
    for (const ShapeDraw& s : list.shapes) {
        Hash own;
        addShape(own, s);
        out.shapes.push_back({s.object, own.value(), s.bounds});
        h.all(s.object, own.value());
    }
    out.value = h.value();
}

bool changedArea(const FrameFingerprint& before, const FrameFingerprint& now, PixelRect& area) {
    if (!before.shapesOnly || !now.shapesOnly || before.whole != now.whole || before.shapes.size() != now.shapes.size())
        return false;
    bool any = false;
    for (size_t i = 0; i < now.shapes.size(); ++i) {
        const FrameFingerprint::Shape& a = before.shapes[i];
        const FrameFingerprint::Shape& b = now.shapes[i];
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
