#pragma once
// The window's input: mouse, fingers and keys become touches of the touch-input layer in the
// loop's input slot, exactly where the scenario runner puts its commands. Keys press the
// on-screen control they stand for at its centre, as a finger would, so covers block them and
// hidden controls ignore them. Text typed into an input field is edited here and handed to the
// field when the edit ends. Every input that changes the game can be written to a recording.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/key_map.h"
#include "platform/math.h"
#include "platform/scenario_script.h"
#include "platform/touch_input.h"
#include "render/frame_renderer.h"

namespace ju {
class Object;
class InputField;
class Button;
}  // namespace ju

namespace ju::render {

class SessionRecorder;

/// The keys that press on-screen buttons, and the control key each stands for; what a control
/// key presses is the scene's own table (platform/key_map.h).
struct ButtonKey {
    SDL_Keycode key;
    ControlKey control;
};
const std::vector<ButtonKey>& buttonKeys();

class InputBridge final : public Subsystem {
public:
    explicit InputBridge(Engine& engine);
    ~InputBridge() override;
    InputBridge(const InputBridge&) = delete;
    InputBridge& operator=(const InputBridge&) = delete;

    /// where the canvas sits in the window, for turning pixels into canvas units
    void setFit(const CanvasFit& fit) { m_fit = fit; }
    /// pixels of the drawable per window coordinate (HiDPI)
    void setPixelRatio(Vec2 ratio) { m_pixelRatio = ratio; }
    void setRecorder(SessionRecorder* recorder) { m_recorder = recorder; }
    /// plays a script's commands at their times, as `jumpup sim` would
    void setScript(const ScenarioScript* script);
    bool scriptEnded() const { return m_scriptEnded; }

    /// called by the window for every SDL event it does not keep for itself; applied in onInput
    void queue(const SDL_Event& event);
    /// called by the loop in the input slot
    void onInput() override;

    /// the text being typed, for the painter
    EditState editState() const;

    // ---- the same presses the keys make, for tests ----
    /// presses the first active button bound to one of the operations, at its centre; false when none
    bool pressButton(const std::vector<std::string>& operations, int pointerId);
    /// presses what the active scenes' key tables bind to the key; false when nothing
    bool pressControlKey(ControlKey key, int pointerId);
    void releasePointer(int pointerId);

private:
    struct Pending {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp, Text, Focus } kind = Kind::Move;
        int pointer = 0;
        Vec2 position{0.0f};
        SDL_Keycode key = 0;
        std::string text;
        bool focused = true;
    };
    /// what a held pointer is doing, for the recording
    struct Held {
        int id = 0;
        Vec2 position{0.0f};
        Object* press = nullptr;
        uint64_t pressId = 0;
        bool jumpKey = false;
    };

    void apply(const Pending& p);
    void down(int pointer, Vec2 position);
    void move(int pointer, Vec2 position);
    void up(int pointer, Vec2 position);
    void key(SDL_Keycode key, bool pressed);
    void updatePadKeys();
    void beginEdit(InputField& field);
    void commitEdit();
    void cancelEdit();
    void runScript();
    void record(const std::string& words);
    Held* held(int pointer);
    std::string clickName(const Object& buttonObject) const;
    Vec2 toCanvas(float x, float y) const;

    Engine& m_engine;
    CanvasFit m_fit;
    Vec2 m_pixelRatio{1.0f};
    SessionRecorder* m_recorder = nullptr;
    std::vector<Pending> m_pending;
    std::vector<Held> m_held;
    std::vector<SDL_FingerID> m_fingers;  ///< SDL finger ids by slot; pointer id = k_firstFinger + slot
    // keys held for the movement pad: left, right, down, up
    bool m_padKeys[4] = {false, false, false, false};
    Vec2 m_padDirection{0.0f};
    // the text being edited
    InputField* m_editField = nullptr;
    uint64_t m_editFieldId = 0;
    std::string m_editText;
    // the axes as last recorded
    float m_recordedAxes[2] = {0.0f, 0.0f};
    // a script being played
    const ScenarioScript* m_script = nullptr;
    size_t m_nextCommand = 0;
    bool m_scriptEnded = false;
    bool m_scriptJumpDown = false;
    Vec2 m_scriptJumpAt{0.0f};
    ScriptedSwipes m_swipes;
    int m_swipeCount = 0;
};

}  // namespace ju::render
