#pragma once
// Small building blocks for scene builders: solid blocks, trigger volumes, UI rectangles,
// labels, sounds and bool-gated animations, so a scene reads as the list of what it holds.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/view.h"

namespace ju::scenes {

namespace colour {
inline constexpr Vec4 k_floor{0.78f, 0.80f, 0.74f, 1.0f};
inline constexpr Vec4 k_floorBand{0.72f, 0.75f, 0.68f, 1.0f};
inline constexpr Vec4 k_floorEdge{0.45f, 0.48f, 0.50f, 1.0f};
inline constexpr Vec4 k_wall{0.62f, 0.66f, 0.72f, 1.0f};
inline constexpr Vec4 k_stair{0.85f, 0.55f, 0.25f, 1.0f};
inline constexpr Vec4 k_stairGlass{0.95f, 0.62f, 0.30f, 0.45f};
inline constexpr Vec4 k_user{0.20f, 0.45f, 0.95f, 1.0f};
inline constexpr Vec4 k_rival{0.90f, 0.25f, 0.30f, 1.0f};
inline constexpr Vec4 k_skin{0.96f, 0.80f, 0.66f, 1.0f};
inline constexpr Vec4 k_green{0.15f, 0.78f, 0.30f, 1.0f};
inline constexpr Vec4 k_red{0.88f, 0.16f, 0.16f, 1.0f};
inline constexpr Vec4 k_yellow{0.98f, 0.84f, 0.18f, 1.0f};
inline constexpr Vec4 k_orange{0.98f, 0.55f, 0.12f, 1.0f};
inline constexpr Vec4 k_slot{0.25f, 0.27f, 0.32f, 0.85f};
inline constexpr Vec4 k_panel{0.10f, 0.12f, 0.18f, 0.88f};
inline constexpr Vec4 k_white{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace colour

/// Where new objects go and the shared services a builder uses.
struct Kit {
    explicit Kit(Scene& scene) : scene(scene), audio(scene.engine().service<ju::AudioSystem>()) {}
    Scene& scene;
    ju::AudioSystem& audio;

    Object& object(std::string name, Object* parent = nullptr, Vec3 localPosition = Vec3(0.0f)) {
        Object& o = scene.createObject(std::move(name), parent);
        o.transform().setLocalPosition(localPosition);
        return o;
    }

    /// a solid static block, drawn, centred at `centre` (world units when parent is null)
    Object& block(std::string name, Vec3 centre, Vec3 size, Vec4 colour, Object* parent = nullptr) {
        Object& o = object(std::move(name), parent, centre);
        o.addComponent<ju::BoxCollider>().size = size;
        o.addComponent<ju::ShapeRenderer>(ju::ShapeKind::Box, size, colour);
        return o;
    }

    /// an invisible trigger volume with a tag
    Object& volume(std::string name, std::string tag, Vec3 centre, Vec3 size, Object* parent = nullptr) {
        Object& o = object(std::move(name), parent, centre);
        o.setTag(std::move(tag));
        auto& box = o.addComponent<ju::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return o;
    }

    /// a drawn shape without a collider
    Object& shape(std::string name, Object* parent, ju::ShapeKind kind, Vec3 localPosition, Vec3 size, Vec4 colour) {
        Object& o = object(std::move(name), parent, localPosition);
        o.addComponent<ju::ShapeRenderer>(kind, size, colour);
        return o;
    }

    /// A figure, feet at the object's origin: a torso with a belt, a head, and arms and legs
    /// hanging from shoulder and hip pivots ("<name>ArmL", "<name>LegR", ...) that a pose turns.
    void figure(Object& o, Vec4 colour, float height = 1.8f) {
        const float k = height / 1.8f;
        const Vec4 dark(Vec3(colour) * 0.55f, colour.w);
        o.addComponent<ju::ShapeRenderer>(ju::ShapeKind::Capsule, Vec3(0.56f, 0.82f, 0.46f) * k, colour,
                                          Vec3(0.0f, 1.12f, 0.0f) * k);
        shape(o.name() + "Belt", &o, ju::ShapeKind::Disc, Vec3(0.0f, 0.86f, 0.0f) * k, Vec3(0.58f, 0.1f, 0.58f) * k,
              dark);
        shape(o.name() + "Head", &o, ju::ShapeKind::Sphere, Vec3(0.0f, 1.64f, 0.0f) * k, Vec3(0.44f * k),
              colour::k_skin);
        for (int side : {-1, 1}) {
            const char* lr = side < 0 ? "L" : "R";
            const float x = static_cast<float>(side);
            Object& arm = object(o.name() + "Arm" + lr, &o, Vec3(0.36f * x, 1.42f, 0.0f) * k);
            arm.addComponent<ju::ShapeRenderer>(ju::ShapeKind::Capsule, Vec3(0.17f, 0.68f, 0.17f) * k, colour,
                                                Vec3(0.0f, -0.3f, 0.0f) * k);
            shape(o.name() + "Hand" + lr, &arm, ju::ShapeKind::Sphere, Vec3(0.0f, -0.64f, 0.0f) * k, Vec3(0.19f * k),
                  colour::k_skin);
            Object& leg = object(o.name() + "Leg" + lr, &o, Vec3(0.14f * x, 0.84f, 0.0f) * k);
            leg.addComponent<ju::ShapeRenderer>(ju::ShapeKind::Capsule, Vec3(0.22f, 0.84f, 0.22f) * k, dark,
                                                Vec3(0.0f, -0.42f, 0.0f) * k);
        }
    }

    /// A soft round shadow on the ground: discs that darken toward the middle.
    Object& blobShadow(std::string name, float diameter = 1.1f) {
        Object& o = object(std::move(name));
        for (int i = 0; i < 3; ++i) {
            const float d = diameter * (1.0f - 0.25f * static_cast<float>(i));
            shape(o.name() + "Ring" + std::to_string(i), &o, ju::ShapeKind::Disc, Vec3(0.0f, 0.002f * i, 0.0f),
                  Vec3(d, 0.004f, d), Vec4(0.0f, 0.0f, 0.05f, 0.22f));
        }
        return o;
    }

    // ---- UI ----
    /// a UI object placed in its parent's rectangle (anchor in fractions, offset and size in canvas units)
    Object& ui(std::string name, Object* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
        Object& o = object(std::move(name), parent);
        o.addComponent<ju::UiRect>().place(anchor, offset, size);
        return o;
    }
    /// a UI object over the whole of its parent's rectangle: under a canvas, the whole screen,
    /// whatever its shape
    Object& fill(std::string name, Object* parent) {
        Object& o = object(std::move(name), parent);
        o.addComponent<ju::UiRect>().stretch();
        return o;
    }
    /// a picture over the whole of its parent's rectangle; later siblings draw over it and it
    /// takes every press under it
    Object& backdrop(std::string name, Object* parent, Vec4 colour) {
        Object& o = fill(std::move(name), parent);
        o.addComponent<ju::Image>(colour);
        return o;
    }
    ju::Image& image(std::string name, Object* parent, Vec2 anchor, Vec2 offset, Vec2 size, Vec4 colour,
                     std::string sprite = {}) {
        auto& img = ui(std::move(name), parent, anchor, offset, size).addComponent<ju::Image>(colour);
        img.sprite = std::move(sprite);
        return img;
    }
    ju::Label& label(std::string name, Object* parent, Vec2 anchor, Vec2 offset, Vec2 size, std::string text,
                     float fontSize = 32.0f, Vec4 colour = Vec4(0.08f, 0.08f, 0.1f, 1.0f)) {
        auto& l = ui(std::move(name), parent, anchor, offset, size).addComponent<ju::Label>(std::move(text));
        l.fontSize = fontSize;
        l.color = colour;
        return l;
    }
    /// a button with a background image and a first-child label
    ju::Button& button(std::string name, Object* parent, Vec2 anchor, Vec2 offset, Vec2 size, std::string text,
                       Vec4 colour) {
        Object& o = ui(name, parent, anchor, offset, size);
        o.addComponent<ju::Image>(colour);
        auto& b = o.addComponent<ju::Button>();
        auto& l = object(name + "Label", &o).addComponent<ju::Label>(std::move(text));
        l.fontSize = 34.0f;
        l.color = colour::k_white;
        return b;
    }

    // ---- sound ----
    /// an audio source on an object of its own, with a short clip of its own
    ju::AudioSource& sound(std::string name, std::string clip, float length, Object* parent = nullptr) {
        auto& s =
            object(std::move(name), parent).addComponent<ju::AudioSource>(&audio.makeClip(std::move(clip), length));
        s.playOnAwake = false;
        return s;
    }
};

// ---- animation ----

/// a clip of keyframed tracks
inline std::shared_ptr<ju::AnimClip> clip(std::string name, float length, bool loop,
                                          std::initializer_list<ju::AnimTrack> tracks) {
    auto c = std::make_shared<ju::AnimClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    c->tracks.assign(tracks.begin(), tracks.end());
    return c;
}

inline ju::AnimTrack track(std::string path, ju::AnimProperty property, std::vector<ju::Vec3Key> keys) {
    ju::AnimTrack t;
    t.path = std::move(path);
    t.property = property;
    t.keys = std::move(keys);
    return t;
}

/// One state per bool gate, entered from rest when the gate goes true and left back to rest
/// when it goes false; rest poses the object as it was built.
struct GatedState {
    std::string gate;
    std::shared_ptr<ju::AnimClip> clip;
};

inline std::shared_ptr<ju::AnimatorController> gatedController(std::shared_ptr<ju::AnimClip> rest,
                                                               std::vector<GatedState> states) {
    auto c = std::make_shared<ju::AnimatorController>();
    for (const auto& s : states) c->addBool(s.gate);
    const int idle = c->addState("Rest", std::move(rest));
    for (auto& s : states) {
        const int st = c->addState(s.gate, s.clip);
        c->addTransition(idle, st).whenBool(s.gate, true);
        c->addTransition(st, idle).whenBool(s.gate, false);
    }
    return c;
}

}  // namespace ju::scenes
