#pragma once
// Small builders and probes shared by the UI and touch-input tests.

#include <string>
#include <vector>

#include "headless_world.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace ju::test {

/// a canvas object at the root
inline Object& makeCanvas(Scene& s, const std::string& name, int sortOrder = 0) {
    Object& o = s.createObject(name);
    o.addComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

/// a box with an image (a raycast target) centred `center` from its parent's lower-left corner, `size` canvas units
inline Object& makePanel(Scene& s, const std::string& name, Object& parent, Vec2 center, Vec2 size) {
    Object& o = s.createObject(name, &parent);
    o.addComponent<UiRect>().place(Vec2{0.0f}, center, size);
    o.addComponent<Image>();
    return o;
}

/// a button with its image, counting its clicks under the operation "Press<name>"
inline Button& makeButton(Scene& s, const std::string& name, Object& parent, Vec2 center, Vec2 size, int* clicks) {
    Object& o = makePanel(s, name, parent, center, size);
    Button& b = o.addComponent<Button>();
    b.onClick.bind("Press" + name, [clicks] { ++*clicks; });
    return b;
}

/// Writes every pointer event it takes into a journal as "<label>:<kind>".
class PointerProbe : public ComponentOf<PointerProbe>, public PointerHandler {
public:
    static constexpr const char* k_className = "PointerProbe";
    PointerProbe(std::vector<std::string>* journal, std::string label) : journal(journal), label(std::move(label)) {}
    bool handles(PointerEventKind kind) const override { return kind != PointerEventKind::Drag; }
    void onPointer(PointerEventKind kind, const PointerEvent&) override {
        static const char* const names[] = {"down", "up", "click", "enter", "exit", "drag"};
        journal->push_back(label + ":" + names[static_cast<int>(kind)]);
    }
    std::vector<std::string>* journal;
    std::string label;
};

/// Collects the observer's text and colour reports.
class UiObserver : public EngineObserver {
public:
    void onText(const Object& o, std::string_view text) override {
        texts.push_back(o.name() + "=" + std::string(text));
    }
    void onColor(const Object& o, const Vec4& c) override {
        colors.push_back(o.name() + "=" + std::to_string(c.x) + "," + std::to_string(c.w));
    }
    std::vector<std::string> texts;
    std::vector<std::string> colors;
};

}  // namespace ju::test
