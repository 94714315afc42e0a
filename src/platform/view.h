#pragma once
// What the window draws, described by the scene: cameras and simple shapes with a colour.
// Headless runs carry them as data; the window reads them every frame.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/field.h"
#include "platform/math.h"

namespace ju {

/// A camera; of the active cameras, the one with the highest priority draws the frame.
class Camera final : public ComponentOf<Camera> {
public:
    static constexpr const char* k_className = "Camera";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override {
        JU_FIELD(v, priority);
        JU_FIELD(v, fieldOfView);
    }
    int32_t priority = 0;
    /// vertical field of view (degrees)
    float fieldOfView = 60.0f;
    Vec4 clearColor{0.53f, 0.72f, 0.9f, 1.0f};
};

enum class ShapeKind {
    Box,      ///< size: full extents (units)
    Sphere,   ///< size: the three diameters (units); size.x alone (y or z 0) a round ball
    Capsule,  ///< size.x: diameter, size.y: full height (units), along local Y
    Plane,    ///< size.x by size.z, facing local +Y
    Disc,     ///< a flat cylinder: size.x and size.z across, size.y thick (units), along local Y
};

/// A solid shape drawn at the object's transform, in one colour.
class ShapeRenderer final : public ComponentOf<ShapeRenderer> {
public:
    static constexpr const char* k_className = "ShapeRenderer";
    ShapeRenderer() = default;
    ShapeRenderer(ShapeKind kind, Vec3 size, Vec4 color, Vec3 offset = Vec3(0.0f))
        : kind(kind), size(size), color(color), offset(offset) {}
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override {
        JU_FIELD(v, size);
        JU_FIELD(v, color);
        JU_FIELD(v, offset);
        JU_FIELD(v, spin);
        JU_FIELD(v, blinking);
    }
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1.0f};
    Vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    /// centre of the shape in the object's local space (units)
    Vec3 offset{0.0f};
    /// turn about the up axis of the object's parent, as drawn only: the transform stays put (degrees/s)
    float spin = 0.0f;
    /// flashes with the global shader value "_BlinkingValue" (the runner's invincibility)
    bool blinking = false;
};

/// Names the mesh a renderer draws for the object (the runner's sky and ground are meshes by name).
class MeshFilter final : public ComponentOf<MeshFilter> {
public:
    static constexpr const char* k_className = "MeshFilter";
    bool isGameComponent() const override { return false; }
    void visitFields(FieldVisitor& v) override { JU_FIELD(v, mesh); }
    std::string mesh;
};

/// The active camera whose object is tagged "MainCamera" (the first in creation order), or nullptr.
Camera* mainCamera(Engine& engine);

}  // namespace ju
