/*
 * Turns window events into pointer presses, key actions and text edits for the game. Events are
 * only translated and stored when they arrive; onInput applies them in arrival order within the
 * loop's input slot, then writes axis changes to the recording. The mouse, fingers and the keys
 * that press controls all go through the same down, move and up steps, which share m_held with at
 * most one entry per pointer id. One field at a time can be edited, its text kept here until the
 * edit is committed or cancelled. A recorder is optional, and input works the same without one.
 */
#include "render/input_bridge.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/object.h"
#include "platform/pointer_ids.h"
#include "platform/scenario_player.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "platform/ui_events.h"
#include "render/session_recorder.h"

namespace ju::render {

namespace {

namespace ids = pointer_ids;

// Nine significant digits are enough to read back exactly the same float, so a replay gets the
// value the game had: 1.0f becomes "1" and 0.1f becomes "0.100000001".
std::string number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

// An object counts as under itself, and a null object is under nothing.
bool isUnder(const Object* object, const Object* ancestor) {
    for (const Object* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool isKey(SDL_Keycode k, std::initializer_list<SDL_Keycode> keys) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

}  // namespace

// The position in this table is part of the pointer id that key() uses, so the two Enter keys hold
// separate pointers: k_firstButtonKey + 1 and + 2. Releasing one leaves the other's press alone.
const std::vector<ButtonKey>& buttonKeys() {
    static const std::vector<ButtonKey> k_keys = {
        {SDLK_j, ControlKey::J},
        {SDLK_RETURN, ControlKey::Enter},
        {SDLK_KP_ENTER, ControlKey::Enter},
        {SDLK_ESCAPE, ControlKey::Escape},
    };
    return k_keys;
}

// The engine is kept by reference and used again in the destructor, so it must outlive the bridge.
InputBridge::InputBridge(Engine& engine) : m_engine(engine) { engine.addSubsystem(this); }

InputBridge::~InputBridge() { m_engine.removeSubsystem(this); }

// The ratio takes window coordinates to drawable pixels before the fit is applied. With a ratio of
// 2, a mouse at (100, 50) is passed to the fit as (200, 100).
Vec2 InputBridge::toCanvas(float x, float y) const { return m_fit.toCanvas(x * m_pixelRatio.x, y * m_pixelRatio.y); }

// Positions are converted with the fit in force when the event arrives, not when it is applied.
// Each early return drops an event that has no meaning here.
void InputBridge::queue(const SDL_Event& e) {
    Pending p;
    p.kind = Pending::Kind::Move;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID. The finger events
            // below already cover them, so letting these through would press twice for one tap.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            p.kind = e.type == SDL_MOUSEBUTTONDOWN ? Pending::Kind::Down : Pending::Kind::Up;
            p.pointer = ids::k_mouse;
            p.position = toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            p.pointer = ids::k_mouse;
            p.position = toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A finger keeps one slot from down to up, and the slot gives its pointer id. When
            // fingers A and B hold slots 0 and 1 and A lifts, the next finger takes slot 0 while B
            // stays in 1.
            auto it = std::find(m_fingers.begin(), m_fingers.end(), e.tfinger.fingerId);
            if (it == m_fingers.end()) {
                // A motion or lift of a finger whose press was never seen has no pointer to act
                // on.
                if (e.type != SDL_FINGERDOWN) return;
                // The value -1 marks a free slot; the list grows only when none is free.
                it = std::find(m_fingers.begin(), m_fingers.end(), SDL_FingerID(-1));
                if (it == m_fingers.end())
                    it = m_fingers.insert(m_fingers.end(), e.tfinger.fingerId);
                else
                    *it = e.tfinger.fingerId;
            }
            p.pointer = ids::k_firstFinger + static_cast<int>(it - m_fingers.begin());
            p.kind = e.type == SDL_FINGERDOWN ? Pending::Kind::Down
                     : e.type == SDL_FINGERUP ? Pending::Kind::Up
                                              : Pending::Kind::Move;
            // The slot is marked free instead of erased, since erasing would shift the later slots
            // and change the pointer ids of fingers still down. The pointer id has been taken from
            // it already.
            if (e.type == SDL_FINGERUP) *it = SDL_FingerID(-1);
            // finger positions are fractions of the window
            p.position = m_fit.toCanvas(e.tfinger.x * static_cast<float>(m_fit.width),
                                        e.tfinger.y * static_cast<float>(m_fit.height));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A repeated key-down would release and press the same control again while the key is
            // held.
            if (e.key.repeat) return;
            p.kind = e.type == SDL_KEYDOWN ? Pending::Kind::KeyDown : Pending::Kind::KeyUp;
            p.key = e.key.keysym.sym;
            break;
        case SDL_TEXTINPUT:
            p.kind = Pending::Kind::Text;
            p.text = e.text.text;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            p.kind = Pending::Kind::Focus;
            p.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        default: return;
    }
    m_pending.push_back(std::move(p));
}

// The recorder's frame is opened first so that everything recorded below belongs to this frame.
// The axes are read last, after the swipes and queued events have moved them.
void InputBridge::onInput() {
    if (m_recorder) m_recorder->beginFrame();
    m_swipes.run(m_engine.service<TouchInput>(), m_engine.time().frameCount());
    // The list is swapped out before it is applied, so an event queued meanwhile waits for the
    // next frame and cannot disturb the loop.
    std::vector<Pending> pending;
    pending.swap(m_pending);
    for (const Pending& p : pending) apply(p);
    // The movement pad's axes, whoever moved them this frame, go to the recording as set values.
    auto& touch = m_engine.service<TouchInput>();
    const char* names[2] = {"Horizontal", "Vertical"};
    const char* words[2] = {"horizontal", "vertical"};
    for (int i = 0; i < 2; ++i) {
        const float v = touch.axis(names[i]);
        // Only changes are written: an axis that reads 0, 1, 1, 0 over four frames gives two
        // lines, one for 1 and one for 0. The starting value is 0, so a resting axis writes
        // nothing.
        if (v != m_recordedAxes[i]) {
            m_recordedAxes[i] = v;
            record(std::string("axis ") + words[i] + " " + number(v));
        }
    }
}

void InputBridge::onAnimate(float) {
    if (!m_recorder) return;
    // A finger's swipe that made the game act, written as the script's swipe that acts in this
    // frame: its finger goes down in the frame before. The keys' swipes are written where they
    // start, and the script's are the script's own.
    for (const TouchInput::ReadSwipe& s : m_engine.service<TouchInput>().swipesRead()) {
        if (ids::isScriptedSwipe(s.fingerId)) continue;
        m_recorder->commandInPreviousFrame(std::string("swipe ") + s.direction);
    }
}

void InputBridge::record(const std::string& words) {
    if (m_recorder) m_recorder->command(words);
}

// The result points into m_held and is valid only until an entry is added or erased.
InputBridge::Held* InputBridge::held(int pointer) {
    for (Held& h : m_held)
        if (h.id == pointer) return &h;
    return nullptr;
}

void InputBridge::apply(const Pending& p) {
    switch (p.kind) {
        case Pending::Kind::Down: down(p.pointer, p.position); break;
        case Pending::Kind::Move: move(p.pointer, p.position); break;
        case Pending::Kind::Up: up(p.pointer, p.position); break;
        case Pending::Kind::KeyDown: key(p.key, true); break;
        case Pending::Kind::KeyUp: key(p.key, false); break;
        case Pending::Kind::Text:
        case Pending::Kind::FieldText:
            // Text that arrives with no edit running is dropped.
            if (m_editField) {
                // typed keys add to the edit; the page's input gives its whole text
                const std::string typed = p.kind == Pending::Kind::Text ? m_editText + p.text : p.text;
                // The limit cuts the whole edit, not just the new part: with a limit of 5, "Anna"
                // plus "bel" becomes "Annab". Zero or less means no limit.
                const int32_t limit = m_editField->characterLimit;
                m_editText = limit > 0 ? std::string(utf8Prefix(typed, static_cast<size_t>(limit))) : typed;
            }
            break;
        case Pending::Kind::FieldFocus: focusField(p.field); break;
        case Pending::Kind::FieldEnd:
            if (p.focused)
                commitEdit();
            else
                cancelEdit();
            break;
        case Pending::Kind::Focus:
            // A focus event that changes nothing is neither passed on nor recorded.
            if (m_engine.app().focused() == p.focused) break;
            record(p.focused ? "focus gained" : "focus lost");
            m_engine.app().setFocused(p.focused);
            break;
    }
}

void InputBridge::down(int pointer, Vec2 position) {
    auto& touch = m_engine.service<TouchInput>();
    auto& ui = m_engine.service<UiEvents>();
    // A second press of a pointer still held first ends the earlier one, which keeps m_held to one
    // entry per pointer.
    if (held(pointer)) up(pointer, position);
    // A press anywhere but on the field being edited ends the edit first.
    if (m_editField) {
        Object* hit = ui.raycast(position);
        if (!hit || !isUnder(hit, &m_editField->object())) commitEdit();
    }
    touch.beginTouch(pointer, position);
    Held h;
    h.id = pointer;
    h.position = position;
    // The pressed object is asked for after beginTouch, which is what makes the press. Its id is
    // kept beside it because the object may be gone by the time the pointer lifts.
    h.press = ui.pressObject(pointer);
    h.pressId = h.press ? h.press->id() : 0;
    // A jump control is recorded as a down and an up, so the time it is held is kept. The flag
    // lets up() write the matching end.
    if (h.press && h.press->getComponent<JumpKeyControl>()) {
        h.jumpKey = true;
        record("jump down");
    }
    if (h.press) {
        // Pressing the field already being edited must not begin again, as beginEdit would replace
        // the typed text with the field's old one.
        if (InputField* field = pressedField(*h.press);
            field && field->isActive() && field->interactable && field != m_editField)
            beginEdit(*field);
        if (h.press->getComponent<Slider>() && m_recorder)
            m_recorder->note("a slider was moved here; scripts cannot say where to");
    }
    m_held.push_back(h);
}

void InputBridge::move(int pointer, Vec2 position) {
    Held* h = held(pointer);
    if (!h) return;  // the mouse hovering with no button down
    // The last position is kept because releasePointer lifts the pointer there.
    h->position = position;
    m_engine.service<TouchInput>().moveTouch(pointer, position);
}

void InputBridge::up(int pointer, Vec2 position) {
    Held* h = held(pointer);
    if (!h) return;
    auto& ui = m_engine.service<UiEvents>();
    // The click lands when the pointer is lifted over what it went down on; it is recorded as
    // a click of that button, which the headless runner presses at its centre in the same frame.
    Object* press = nullptr;
    // The object is looked up by id instead of through the stored pointer; if it was destroyed
    // during the press, no click is recorded.
    for (Object* o : m_engine.allObjects())
        if (o->id() == h->pressId) press = o;
    if (press) {
        Button* button = press->getComponent<Button>();
        Object* hit = ui.raycast(position);
        // The hit may be a child of the button, such as its label. A pointer dragged off the
        // button before lifting records no click.
        if (button && button->isActive() && button->interactable && hit && isUnder(hit, press))
            record("click " + clickName(*press));
    }
    // The flag is copied because erasing the entry invalidates h. The click was worked out above,
    // before endTouch lets the game react and perhaps change the scene.
    const bool jumpKey = h->jumpKey;
    m_held.erase(m_held.begin() + (h - m_held.data()));
    m_engine.service<TouchInput>().endTouch(pointer, position);
    if (jumpKey) record("jump up");
}

// If two buttons share a name, the name finds only one of them; the other is then recorded by the
// first of its operations that leads back to it. When nothing does, the plain name is used.
std::string InputBridge::clickName(const Object& buttonObject) const {
    // The script's click presses the button clickTarget finds: use the object's name when that
    // finds this button, else an operation that does.
    auto finds = [&](const std::string& name) {
        const Button* b = clickTarget(m_engine, name);
        return b && &b->object() == &buttonObject;
    };
    if (finds(buttonObject.name())) return buttonObject.name();
    if (const Button* button = buttonObject.getComponent<Button>())
        for (const auto& l : button->onClick.listeners())
            if (finds(l.operation)) return l.operation;
    return buttonObject.name();
}

// Operations are tried in order, and the first with an active button decides. True means a press
// was made at that button's centre, even if something covering it took the press. The caller ends
// it with releasePointer and the same id.
bool InputBridge::pressButton(const std::vector<std::string>& operations, int pointerId) {
    for (const std::string& operation : operations) {
        Button* b = firstActive<Button>(m_engine, [&](Object&, Button& button) { return button.boundTo(operation); });
        if (!b) continue;
        down(pointerId, shownUiBox(b->object()).center());
        return true;
    }
    return false;
}

// A key table whose operations have no active button is passed over, and the search goes on to the
// next one.
bool InputBridge::pressControlKey(ControlKey key, int pointerId) {
    for (Object* o : m_engine.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const KeyMap* keys = o->getComponent<KeyMap>();
        if (keys && keys->isActive() && pressButton(keys->operations(key), pointerId)) return true;
    }
    return false;
}

// Releasing a pointer that is not held does nothing, so a key may be released even when its press
// found no control.
void InputBridge::releasePointer(int pointerId) {
    if (Held* h = held(pointerId)) up(pointerId, h->position);
}

void InputBridge::key(SDL_Keycode k, bool pressed) {
    // While a field is edited the keys belong to it, so A or the space bar types and does not
    // steer or jump.
    if (m_editField) {
        if (!pressed) return;
        // Backspace removes a whole character, not a byte: "né" is three bytes but two characters,
        // and becomes "n". The check for empty text keeps the length minus one from wrapping
        // around.
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
            commitEdit();
        else if (k == SDLK_ESCAPE)
            cancelEdit();
        else if (k == SDLK_BACKSPACE && !m_editText.empty())
            m_editText = std::string(utf8Prefix(m_editText, utf8Length(m_editText) - 1));
        return;
    }
    // The index follows the order of m_padKeys, left, right, down, up, and k_directions below must
    // keep the same order.
    const int pad = isKey(k, {SDLK_LEFT, SDLK_a})    ? 0
                    : isKey(k, {SDLK_RIGHT, SDLK_d}) ? 1
                    : isKey(k, {SDLK_DOWN, SDLK_s})  ? 2
                    : isKey(k, {SDLK_UP, SDLK_w})    ? 3
                                                     : -1;
    if (pad >= 0) {
        // With no movement pad on screen an arrow is a swipe that way, as a finger would make it.
        const bool padShown =
            firstActive<MovementControl>(m_engine, [](Object&, MovementControl&) { return true; }) != nullptr;
        // While the pad's pointer is still held, further keys go on steering it even if the pad is
        // no longer shown.
        if (pressed && !padShown && !held(ids::k_padKey)) {
            constexpr SwipeDirection k_directions[] = {SwipeDirection::Left, SwipeDirection::Right,
                                                       SwipeDirection::Down, SwipeDirection::Up};
            // Swipes take the pointer ids in turn, so one begun before the last has finished gets
            // a different finger. The remainder is taken before the addition, which keeps the id
            // within the k_swipeFingers ids from k_firstKeySwipe.
            m_swipes.start(m_engine.service<TouchInput>(), ids::k_firstKeySwipe + m_swipeCount++ % ids::k_swipeFingers,
                           k_directions[pad], m_engine.time().frameCount());
            record(std::string("swipe ") + swipeDirectionWord(k_directions[pad]));
            return;
        }
        m_padKeys[pad] = pressed;
        updatePadKeys();
        return;
    }
    if (k == SDLK_SPACE) {
        // The release cannot tell which of the two presses the space bar made, so it lifts both
        // pointers; the one not held is ignored.
        if (!pressed) {
            releasePointer(ids::k_jumpKey);
            return releasePointer(ids::k_spaceKey);
        }
        // The jump key where one is shown; else what the scene's key table gives the space bar.
        if (JumpKeyControl* key = firstActive<JumpKeyControl>(m_engine, [](Object&, JumpKeyControl&) { return true; }))
            down(ids::k_jumpKey, shownUiBox(key->object()).center());
        else
            pressControlKey(ControlKey::Space, ids::k_spaceKey);
        return;
    }
    const auto& keys = buttonKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].key != k) continue;
        const int finger = ids::k_firstButtonKey + static_cast<int>(i);
        if (pressed)
            pressControlKey(keys[i].control, finger);
        else
            releasePointer(finger);
        return;
    }
}

// Opposite keys cancel out: left and right together give 0 across, and adding up gives (0, 1).
void InputBridge::updatePadKeys() {
    const Vec2 direction{(m_padKeys[1] ? 1.0f : 0.0f) - (m_padKeys[0] ? 1.0f : 0.0f),
                         (m_padKeys[3] ? 1.0f : 0.0f) - (m_padKeys[2] ? 1.0f : 0.0f)};
    // The direction is stored even when no pad is found below, so a press is tried again only when
    // the direction next changes.
    if (direction == m_padDirection) return;
    m_padDirection = direction;
    if (direction == Vec2(0.0f)) return releasePointer(ids::k_padKey);
    // The finger goes where the keys point, at the pad's edge.
    if (Held* h = held(ids::k_padKey)) {
        Object* press = h->press;
        // If the press landed on nothing, there is no box to steer in and the finger stays where
        // it is.
        if (press) {
            const UiBox box = shownUiBox(*press);
            move(ids::k_padKey, box.center() + direction * box.size() * 0.5f);
        }
        return;
    }
    MovementControl* pad = firstActive<MovementControl>(m_engine, [](Object&, MovementControl&) { return true; });
    if (!pad) return;
    const UiBox box = shownUiBox(pad->object());
    // The finger goes down at the centre, so that the press lands on the pad, and is then dragged.
    // For a pad of 200 by 200 centred at (300, 300), right and up together take it to (400, 400).
    down(ids::k_padKey, box.center());
    move(ids::k_padKey, box.center() + direction * box.size() * 0.5f);
}

// An earlier edit must be ended before this, since its text is overwritten here. The id is kept so
// that commitEdit can tell whether the field still exists. SDL sends typed text as events once
// text input is started.
void InputBridge::beginEdit(InputField& field) {
    m_editField = &field;
    m_editFieldId = field.object().id();
    m_editText = field.text();
    SDL_StartTextInput();
}

void InputBridge::focusField(uint64_t id) {
    for (Object* o : m_engine.allObjects()) {
        if (o->id() != id || !o->activeInHierarchy()) continue;
        InputField* field = o->getComponent<InputField>();
        // A request for the field already being edited leaves its typed text as it is.
        if (!field || !field->isActive() || !field->interactable || field == m_editField) return;
        commitEdit();
        beginEdit(*field);
        return;
    }
}

// These requests share the list with the SDL events, so a focus, its text and its end are applied
// in the order they came.
void InputBridge::queueFieldFocus(uint64_t field) {
    Pending p;
    p.kind = Pending::Kind::FieldFocus;
    p.field = field;
    m_pending.push_back(std::move(p));
}

void InputBridge::queueFieldText(std::string text) {
    Pending p;
    p.kind = Pending::Kind::FieldText;
    p.text = std::move(text);
    m_pending.push_back(std::move(p));
}

void InputBridge::queueFieldEnd(bool keep) {
    Pending p;
    p.kind = Pending::Kind::FieldEnd;
    p.focused = keep;
    m_pending.push_back(std::move(p));
}

std::vector<TextFieldPlace> InputBridge::textFieldPlaces() const {
    std::vector<TextFieldPlace> places;
    const auto& ui = m_engine.service<UiEvents>();
    for (Object* o : m_engine.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        InputField* field = o->getComponent<InputField>();
        if (!field) {
            // An object without a field of its own may be an area that stands for one elsewhere;
            // both then lead to the same field id.
            const auto* area = o->getComponent<InputFieldArea>();
            if (area && area->isActive()) field = area->field;
        }
        if (!field || !field->isActive() || !field->interactable || !field->object().activeInHierarchy()) continue;
        // Only where a press would reach it: a popup or a cover over it keeps its own taps.
        const UiBox box = shownUiBox(*o);
        // Only the centre is tested, since that is where a press is taken to land.
        const Object* hit = ui.raycast(box.center());
        if (!hit || !isUnder(hit, o)) continue;
        // A field and the row that stands for it are one place: the larger box.
        const uint64_t id = field->object().id();
        const auto same =
            std::find_if(places.begin(), places.end(), [&](const TextFieldPlace& p) { return p.field == id; });
        if (same != places.end()) {
            // A field of 100 by 20 has an area of 2000 and its row of 300 by 40 has 12000, so the
            // row's box is kept. Equal areas keep the box found first.
            const Vec2 a = same->box.size(), b = box.size();
            if (b.x * b.y > a.x * a.y) same->box = box;
            continue;
        }
        TextFieldPlace place;
        place.field = id;
        place.box = box;
        place.limit = field->characterLimit;
        place.editing = field == m_editField;
        // During an edit the field itself still holds its old text, so the typed text is taken
        // from here.
        place.text = place.editing ? m_editText : field->text();
        places.push_back(std::move(place));
    }
    return places;
}

void InputBridge::commitEdit() {
    if (!m_editField) return;
    InputField* field = m_editField;
    // The edit is closed before the field is given its text, so a commit reached again from there
    // returns at once.
    m_editField = nullptr;
    SDL_StopTextInput();
    // The field may have gone with its scene since the edit began.
    bool alive = false;
    // Only the address is compared, without reading through it, until an object is found that has
    // it. The id must match too, as a new field could be placed at the old address.
    for (Object* o : m_engine.allObjects())
        if (o->id() == m_editFieldId && o->getComponent<InputField>() == field) alive = true;
    if (!alive) return;
    // Text the field does not accept is not recorded.
    if (field->type(m_editText)) record("type " + field->object().name() + " " + m_editText);
}

// The field was never given the typed text, so dropping the edit leaves its old text in place.
void InputBridge::cancelEdit() {
    m_editField = nullptr;
    SDL_StopTextInput();
}

EditState InputBridge::editState() const {
    EditState s;
    // With no edit running the field is null, and the text may be left over from the last edit, so
    // the field has to be checked first.
    s.field = m_editField;
    s.text = m_editText;
    // half a second on, half off, by the loop's clock (unscaled: a paused game's caret still blinks)
    s.caretOn = std::fmod(m_engine.time().unscaledTime(), 1.0) < 0.5;
    return s;
}

}  // namespace ju::render
