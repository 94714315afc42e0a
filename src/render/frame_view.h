#pragma once
// A hidden window that draws the engine's frames and nothing else: for the benchmark and for
// tools that want pictures of a headless engine.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ju {
class Engine;
}

namespace ju::render {

class FrameView {
public:
    FrameView();
    ~FrameView();
    FrameView(const FrameView&) = delete;
    FrameView& operator=(const FrameView&) = delete;

    /// opens a hidden window of that size (offscreen when there is no display); false with `error`
    bool open(int width, int height, std::string* error);
    /// draws the engine's current frame and waits until the GPU has finished it
    void draw(Engine& engine);
    /// the same, as the window does it: only when the frame differs from the last one drawn;
    /// whether it drew
    bool drawIfChanged(Engine& engine);
    /// Whether drawIfChanged draws a changed part straight into the window's buffer, as the
    /// window does where its back buffer keeps the last frame (this one is never swapped), or
    /// into a kept picture copied whole (the default).
    void setDrawInPlace(bool inPlace);
    /// triangles the last drawn frame's 3D draws put down
    int64_t lastTriangles() const;
    /// frames drawIfChanged drew only in the area where they differed from the one before
    int64_t partDraws() const;
    /// the pixels last drawn, RGBA rows from the bottom
    std::vector<unsigned char> pixels() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace ju::render
