#pragma once
// The window's input: mouse, fingers and keys become touches of the touch-input layer in the
// loop's input slot, right after the scenario player's commands when a script plays. Keys press the
// on-screen control they stand for at its centre, as a finger would, so covers block them and
// hidden controls ignore them. Text typed into an input field is edited here and handed to the
// field when the edit ends. Every input that changes the game can be written to a recording.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/key_map.h"
#include "platform/math.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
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

/// A name field on screen, where a press focuses it: a phone's page covers each with a text input
/// of its own, since a phone opens its keyboard only for a focused input of the page, and only
/// inside the tap's own gesture (the game hears the tap a frame later).
struct TextFieldPlace {
    uint64_t field = 0;    ///< the input field's object id
    UiBox box;             ///< where a press focuses it (canvas units): the field, or its row
    int32_t limit = 0;     ///< the field's character limit (0: none)
    std::string text;      ///< the text an edit starts from (the edit's own while it runs)
    bool editing = false;  ///< this field is being typed into
};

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

    /// called by the window for every SDL event it does not keep for itself; applied in onInput
    void queue(const SDL_Event& event);
    /// called by the loop in the input slot
    void onInput() override;
    /// called by the loop after the frame's game hooks: the swipes the game read are recorded
    void onAnimate(float dt) override;

    /// the text being typed, for the painter
    EditState editState() const;

    // ---- a page's own text inputs (a phone's keyboard); applied in onInput, like events ----
    /// the name fields a press would focus now, each where it is drawn and not covered
    std::vector<TextFieldPlace> textFieldPlaces() const;
    /// the page's input over that field took focus: its edit begins (another one ends first)
    void queueFieldFocus(uint64_t field);
    /// what the page's input holds now (typed, deleted or composed): the edit's whole text
    void queueFieldText(std::string text);
    /// Enter or the keyboard's Done (keep), or Escape: the edit ends as the desktop's keys end it
    void queueFieldEnd(bool keep);

    // ---- the same presses the keys make, for tests ----
    /// presses the first active button bound to one of the operations, at its centre; false when none
    bool pressButton(const std::vector<std::string>& operations, int pointerId);
    /// presses what the active scenes' key tables bind to the key; false when nothing
    bool pressControlKey(ControlKey key, int pointerId);
    void releasePointer(int pointerId);

private:
    struct Pending {
        enum class Kind {
            Down,
            Move,
            Up,
            KeyDown,
            KeyUp,
            Text,
            Focus,
            FieldFocus,
            FieldText,
            FieldEnd
        } kind = Kind::Move;
        int pointer = 0;
        Vec2 position{0.0f};
        SDL_Keycode key = 0;
        std::string text;
        bool focused = true;  ///< Focus: gained; FieldEnd: the text kept
        uint64_t field = 0;   ///< FieldFocus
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
    void focusField(uint64_t id);
    void commitEdit();
    void cancelEdit();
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
    std::vector<SDL_FingerID> m_fingers;  ///< SDL finger ids by slot; pointer id = pointer_ids::k_firstFinger + slot
    // keys held for the movement pad: left, right, down, up
    bool m_padKeys[4] = {false, false, false, false};
    Vec2 m_padDirection{0.0f};
    // the text being edited
    InputField* m_editField = nullptr;
    uint64_t m_editFieldId = 0;
    std::string m_editText;
    // the axes as last recorded
    float m_recordedAxes[2] = {0.0f, 0.0f};
    // the arrow keys' swipes where no pad is shown
    ScriptedSwipes m_swipes;
    int m_swipeCount = 0;
};

}  // namespace ju::render
