#pragma once
// A loaded scene: the objects a scene builder made, owned here in creation order.
// Scene content is built by C++ builder functions registered by name; the window and the
// tests load the same builders.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ju {

class Engine;
class Object;
class Transform;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

/// Progress of a background operation (a scene load); awaitable from a sequence.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    Engine& engine() const { return m_engine; }

    /// Makes an object (active by default) under a parent or at the root. In a live scene it
    /// joins the loop at once; during building it joins when the load completes.
    Object& createObject(std::string name, Object* parent = nullptr);
    /// first object of that name in creation order, active or not; nullptr when none
    Object* find(std::string_view name) const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return m_objects; }
    /// true once loading has finished and the scene takes part in the loop
    bool live() const { return m_live; }

private:
    friend class Engine;
    friend class Object;
    /// Hands these objects over (in the order given; nullptr for one not here), keeping the
    /// others in their order: one pass however many are taken.
    std::vector<std::unique_ptr<Object>> take(const std::vector<Object*>& objects);
    void adopt(std::unique_ptr<Object> object);

    Engine& m_engine;
    std::string m_name;
    std::vector<std::unique_ptr<Object>> m_objects;
    bool m_live = false;
};

}  // namespace ju
