#pragma once
// A hidden window that draws the engine's frames and nothing else: for the benchmark and for
// tools that want pictures of a headless engine.

#include <memory>
#include <string>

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

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace ju::render
