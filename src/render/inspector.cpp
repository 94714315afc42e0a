/*
 * Builds a Dear ImGui window each frame straight from the live scene graph, keeping no copy of it
 * between frames. Once init has succeeded and the overlay is shown, takes feeds events to ImGui
 * and draw runs one whole ImGui frame. Drawing starts from the parentless objects of each scene
 * and recurses through the transforms' children. An opened component passes its fields to a
 * visitor, which hands ImGui references to the values themselves, so an edit lands during the draw
 * call.
 */
#include "render/inspector.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"

namespace ju::render {

namespace {

/// One ImGui widget per field; edits go straight into the component.
class ImGuiFields final : public FieldVisitor {
public:
    void field(std::string_view name, bool& value) override { ImGui::Checkbox(label(name), &value); }
    void field(std::string_view name, int32_t& value) override { ImGui::InputInt(label(name), &value); }
    void field(std::string_view name, float& value) override { ImGui::DragFloat(label(name), &value, 0.01f); }
    void field(std::string_view name, std::string& value) override { ImGui::InputText(label(name), &value); }
    // Passing the address of x relies on the vector's floats lying next to each other in memory.
    void field(std::string_view name, Vec3& value) override { ImGui::DragFloat3(label(name), &value.x, 0.01f); }
    void field(std::string_view name, Vec4& value) override { ImGui::ColorEdit4(label(name), &value.x); }
    // References are shown as text only and can't be reassigned here; an empty one reads "(none)".
    void reference(std::string_view name, const RefSlot& ref) override {
        const Object* target = ref.target(ref.slot);
        ImGui::TextDisabled("%s -> %s", label(name), target ? target->name().c_str() : "(none)");
    }
    // The heading is made before the list is pushed, so an unnamed list inside another takes its
    // number from the outer one.
    void beginList(std::string_view name, size_t size) override {
        ImGui::TextUnformatted(label(name));
        ImGui::Indent();
        m_lists.push_back({std::string(name), 0});
        (void)size;
    }
    void endList() override {
        ImGui::Unindent();
        m_lists.pop_back();
    }

private:
    struct List {
        std::string name;
        int index;
    };
    // Unnamed fields inside a list are numbered from the innermost list's counter: two in a list
    // "points" become "points[0]" and "points[1]". A named field keeps its own name and leaves the
    // counter alone. The returned pointer lasts only until the next call, which rewrites m_label.
    const char* label(std::string_view name) {
        if (name.empty() && !m_lists.empty()) {
            m_label = m_lists.back().name + "[" + std::to_string(m_lists.back().index++) + "]";
        } else {
            m_label = std::string(name);
        }
        return m_label.c_str();
    }
    std::string m_label;
    std::vector<List> m_lists;
};

void objectNode(Object& object) {
    // Every row uses the same "##active" and "##node" labels, so the object's id keeps their ImGui
    // state apart.
    ImGui::PushID(static_cast<int>(object.id()));
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active)) object.setActive(active);
    ImGui::SameLine();
    // Read after the checkbox, so a click dims the row in the same frame, and stored so that the
    // colour push and pop always match.
    const bool dim = !object.activeInHierarchy();
    if (dim) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.0f));
    const bool open = ImGui::TreeNode("##node", "%s", object.name().c_str());
    if (dim) ImGui::PopStyleColor();
    if (open) {
        for (const auto& component : object.components()) {
            const std::string title = std::string(component->className()) + (component->isGameComponent() ? " *" : "");
            // The component's address serves as the node's ID, so two components of one class open
            // separately.
            if (ImGui::TreeNode(component.get(), "%s", title.c_str())) {
                ImGuiFields fields;
                component->visitFields(fields);
                ImGui::TreePop();
            }
        }
        for (Transform* child : object.transform().children()) objectNode(child->object());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

}  // namespace

Inspector::~Inspector() {
    // Without a successful init there is nothing to shut down. The backends go before the ImGui
    // context they use, and the GL context must still exist here.
    if (!m_ready) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Inspector::init(SDL_Window* window, SDL_GLContext context, const char* glslVersion) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    m_ready = ImGui_ImplSDL2_InitForOpenGL(window, context) && ImGui_ImplOpenGL3_Init(glslVersion);
    return m_ready;
}

bool Inspector::takes(const SDL_Event& event) {
    if (!m_ready || !m_shown) return false;
    // ImGui sees the event even when the answer is false, since it tracks the pointer and keys
    // itself.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void Inspector::draw(Engine& engine) {
    if (!m_ready || !m_shown) return;
    // Both backends must start their frame before ImGui::NewFrame, which uses the display size and
    // input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(460, 640), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)")) {
        ImGui::Text("frame %lld  game time %.2f s", static_cast<long long>(engine.time().frameCount()),
                    engine.time().time());
        ImGui::TextDisabled("* game component");
        for (const auto& scene : engine.loadedScenes()) {
            if (!ImGui::CollapsingHeader(scene->name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const auto& object : scene->objects())
                if (!object->parent()) objectNode(*object);
        }
        if (Scene* kept = engine.keptScene();
            kept && !kept->objects().empty() && ImGui::CollapsingHeader("kept alive")) {
            for (const auto& object : kept->objects())
                if (!object->parent()) objectNode(*object);
        }
    }
    // End is required even when Begin returns false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace ju::render
