// "UiDemo": one screen with every UI element and on-screen control, and a small screen component
// that shows what they do (counts, stored values, a moving marker). The scenario examples under
// content/scenarios/ play it.

#include <string>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/field.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "scenes/game_scenes.h"

namespace ju::scenes {

namespace {

constexpr Vec4 k_white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 k_green{0.0f, 0.8f, 0.2f, 1.0f};

/// The demo screen's behaviour: every operation is bound to a control in the builder below.
class UiDemoScreen final : public ComponentOf<UiDemoScreen>, public FocusListener {
public:
    static constexpr const char* k_className = "UiDemoScreen";

    // ---- editor-assigned ----
    Label* counterLabel = nullptr;
    Image* playImage = nullptr;
    // PlayButtonFunc lights these by click number, so the order in which the builder pushes them
    // is the order in which they turn green.
    std::vector<Image*> bulbs;
    Object* cover = nullptr;
    Object* marker = nullptr;
    /// marker speed at full axis (units/s)
    float moveSpeed = 2.0f;

    // ---- state ----
    int32_t clicks = 0;
    int32_t jumpPresses = 0;
    // Key state from the previous frame; onFrame compares it with the current one to tell a new
    // press from a key still held.
    bool jumpHeld = false;
    std::string playerName;
    float volume = 0.0f;
    std::string lastSwipe;
    bool focused = true;

    // Lists the assigned references and the observable state by name. The two private swipe fields
    // are left out, since they only matter in the middle of a touch.
    void visitFields(FieldVisitor& v) override {
        JU_FIELD(v, counterLabel);
        JU_FIELD(v, playImage);
        JU_FIELD(v, bulbs);
        JU_FIELD(v, cover);
        JU_FIELD(v, marker);
        JU_FIELD(v, moveSpeed);
        JU_FIELD(v, clicks);
        JU_FIELD(v, jumpPresses);
        JU_FIELD(v, jumpHeld);
        JU_FIELD(v, playerName);
        JU_FIELD(v, volume);
        JU_FIELD(v, lastSwipe);
        JU_FIELD(v, focused);
    }

    // Registers this component by raw pointer, so onDeactivate has to remove it again; otherwise
    // the app would keep a listener that is inactive or gone.
    void onActivate() override { engine().app().addFocusListener(this); }
    void onDeactivate() override { engine().app().removeFocusListener(this); }
    void onFocusChanged(bool hasFocus) override { focused = hasFocus; }

    void onFrame() override {
        auto& input = engine().service<TouchInput>();
        const bool held = input.jumpKeyHeld();
        // Counts only the change from released to held: a key held for ten frames adds one press.
        // jumpHeld must be updated after this test, or no press would ever be seen.
        if (held && !jumpHeld) {
            ++jumpPresses;
            engine().prefs().setInt("DemoJumps", jumpPresses);
        }
        jumpHeld = held;

        const float dt = engine().time().deltaTime();
        // The vertical axis moves the marker along z, not y. Scaling by the frame time keeps the
        // speed independent of frame rate: full axis at speed 2 with a 0.02 s frame moves 0.04
        // units.
        marker->transform().translate(Vec3{input.axis("Horizontal"), 0.0f, input.axis("Vertical")} * (moveSpeed * dt));

        // One finger: remember where it went down, name the swipe once it has moved far enough.
        if (input.touchCount() != 1) return;
        const Touch touch = input.touch(0);
        // The first frame of a touch only records the start; distance is measured from the
        // following frames. A new touch overwrites whatever an earlier one left behind.
        if (touch.phase == TouchPhase::Began) {
            m_swipeStart = touch.position;
            m_swiping = true;
        } else if (m_swiping) {
            // Both axes are divided by the same width, so the swipe keeps its angle and the
            // threshold below means one percent of k_canvasWidth.
            const Vec2 d = (touch.position - m_swipeStart) / k_canvasWidth;
            if (glm::length(d) > 0.01f) {
                // The longer axis decides and a tie counts as horizontal: (0.02, 0.02) gives
                // "right", while (0.01, -0.03) gives "down" because y grows upwards.
                lastSwipe =
                    std::abs(d.y) <= std::abs(d.x) ? (d.x >= 0.0f ? "right" : "left") : (d.y < 0.0f ? "down" : "up");
                // Ends detection until the next touch begins, so one drag yields one name even if
                // it later changes direction.
                m_swiping = false;
            }
        }
    }

    // Raises the count first, because the label, colour, bulb index and stored value below all use
    // the new number.
    void PlayButtonFunc() {
        ++clicks;
        counterLabel->setText(std::to_string(clicks));
        playImage->setColor(clicks % 2 == 1 ? k_green : k_white);
        // Click 1 lights bulbs[0] and click 2 lights bulbs[1]; from click 3 on, with two bulbs,
        // the size check skips the access.
        if (static_cast<size_t>(clicks) <= bulbs.size()) bulbs[static_cast<size_t>(clicks) - 1]->setColor(k_green);
        engine().prefs().setInt("DemoClicks", clicks);
        restartSequence("ReadyLabelFunc", ReadyLabelFunc());
    }

    void CoverToggleFunc() { cover->setActive(!cover->activeSelf()); }

    // Reports the click count before asking for the scene again, while this screen still holds it.
    void ReloadButtonFunc() {
        engine().analytics().gameFinished(true, clicks);
        engine().loadSceneAsync("UiDemo");
    }

    // Empty text leaves both playerName and the stored preference as they were; other text
    // replaces both.
    void NameEditedFunc(const std::string& text) {
        if (text.empty()) {
            engine().log().warning("The player name is empty; keeping '" + playerName + "'", &object());
            return;
        }
        playerName = text;
        engine().prefs().setString("DemoPlayerName", text);
    }

    void VolumeChangedFunc(float value) {
        volume = value;
        engine().prefs().setFloat("DemoVolume", value);
    }

private:
    // Reads clicks after the one-second wait, so the text shows the count at that moment rather
    // than the one at the start. It replaces the bare number set by PlayButtonFunc.
    Sequence ReadyLabelFunc() {
        co_await wait(1.0);
        counterLabel->setText("Ready after " + std::to_string(clicks));
    }

    Vec2 m_swipeStart{0.0f};
    bool m_swiping = false;
};

Object& uiObject(Scene& s, const std::string& name, Object& parent, Vec2 center, Vec2 size) {
    Object& o = s.createObject(name, &parent);
    o.addComponent<UiRect>().place(Vec2{0.0f}, center, size);
    return o;
}

// Puts the image and the button on one object, which lets the builder fetch the image from the
// returned button. The caption is a child stretched over the button's rectangle.
Button& button(Scene& s, const std::string& name, Object& parent, Vec2 center, Vec2 size, const std::string& caption) {
    Object& o = uiObject(s, name, parent, center, size);
    o.addComponent<Image>();
    Button& b = o.addComponent<Button>();
    Object& label = s.createObject(name + "Label", &o);
    label.addComponent<UiRect>().stretch();
    label.addComponent<Label>(caption);
    return b;
}

// Creates the screen component first because the control callbacks capture it by reference; it
// must stay alive as long as they can fire.
void buildUiDemo(Scene& s) {
    Object& screenObject = s.createObject("DemoScreen");
    UiDemoScreen& screen = screenObject.addComponent<UiDemoScreen>();
    screen.marker = &s.createObject("Marker");
    s.createObject("Title3D").addComponent<Text3D>("JumpUp");

    Object& canvas = s.createObject("Canvas");
    canvas.addComponent<Canvas>();

    Button& play = button(s, "PlayButton", canvas, Vec2{360.0f, 800.0f}, Vec2{300.0f, 120.0f}, "Play");
    play.onClick.bind("PlayButtonFunc", [&screen] { screen.PlayButtonFunc(); });
    screen.playImage = play.object().getComponent<Image>();

    Object& counter = uiObject(s, "CounterLabel", canvas, Vec2{360.0f, 950.0f}, Vec2{400.0f, 60.0f});
    screen.counterLabel = &counter.addComponent<Label>("0");

    for (int i = 0; i < 2; ++i) {
        // Both bulbs share a name, so the screen tells them apart by index: 0 is centred at x 100,
        // 1 at x 160.
        Object& bulb = uiObject(s, "Bulb", canvas, Vec2{100.0f + 60.0f * static_cast<float>(i), 1200.0f}, Vec2{40.0f});
        screen.bulbs.push_back(&bulb.addComponent<Image>(Vec4{0.3f, 0.3f, 0.3f, 1.0f}));
    }

    Object& name = uiObject(s, "NameField", canvas, Vec2{360.0f, 560.0f}, Vec2{400.0f, 80.0f});
    name.addComponent<Image>();
    InputField& field = name.addComponent<InputField>();
    field.characterLimit = 12;
    field.onEndEdit.bind("NameEditedFunc", [&screen](const std::string& text) { screen.NameEditedFunc(text); });

    Object& volume = uiObject(s, "VolumeSlider", canvas, Vec2{360.0f, 460.0f}, Vec2{400.0f, 40.0f});
    volume.addComponent<Image>();
    volume.addComponent<Slider>().onValueChanged.bind("VolumeChangedFunc",
                                                      [&screen](float v) { screen.VolumeChangedFunc(v); });

    Object& pad = uiObject(s, "MovePad", canvas, Vec2{150.0f, 200.0f}, Vec2{220.0f});
    pad.addComponent<Image>(Vec4{1.0f, 1.0f, 1.0f, 0.4f});
    pad.addComponent<MovementControl>();

    Object& key = uiObject(s, "JumpKey", canvas, Vec2{600.0f, 200.0f}, Vec2{180.0f});
    key.addComponent<Image>(Vec4{1.0f, 1.0f, 1.0f, 0.4f});
    key.addComponent<JumpKeyControl>();

    Button& coverToggle = button(s, "CoverButton", canvas, Vec2{360.0f, 1100.0f}, Vec2{300.0f, 100.0f}, "Cover");
    coverToggle.onClick.bind("CoverToggleFunc", [&screen] { screen.CoverToggleFunc(); });
    Button& reload = button(s, "ReloadButton", canvas, Vec2{600.0f, 1230.0f}, Vec2{200.0f, 60.0f}, "Again");
    reload.onClick.bind("ReloadButtonFunc", [&screen] { screen.ReloadButtonFunc(); });

    // Drawn after the play button and the jump key, so it covers both while shown.
    Object& cover = uiObject(s, "Cover", canvas, Vec2{360.0f, 500.0f}, Vec2{k_canvasWidth, 700.0f});
    cover.addComponent<Image>(Vec4{0.0f, 0.0f, 0.0f, 0.5f});
    // Starts hidden, so the first press of the cover button shows it.
    cover.setActive(false);
    screen.cover = &cover;
}

}  // namespace

// The name must match the one ReloadButtonFunc passes to loadSceneAsync.
void registerUiDemoScene(Engine& engine) { engine.registerScene("UiDemo", buildUiDemo); }

}  // namespace ju::scenes
