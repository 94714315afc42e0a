// The mouse and the fingers press the on-screen controls where the player sees them: SDL events
// at window coordinates go through SDL's queue and the window's input into the touch-input layer
// and the UI events, in windows of other shapes and pixel densities.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_stage.h"
#include "headless_world.h"
#include "platform/object.h"
#include "platform/touch_input.h"
#include "platform/ui.h"
#include "render/input_bridge.h"
#include "temp_folder.h"

namespace {

using ju::render::CanvasFit;

enum class Device { Mouse, Finger };

struct Screen {
    const char* name;
    Device device;
    int drawableWidth, drawableHeight;  ///< pixels
    float pixelRatio;                   ///< drawable pixels per window coordinate
};

class PointerStage : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ju::test::loadContestStage(world, folder / "data");
        if (HasFatalFailure()) return;
        world.step();
        useScreen(GetParam());
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    void useScreen(const Screen& s) {
        screen = s;
        fit = CanvasFit::of(s.drawableWidth, s.drawableHeight);
        input.setFit(fit);
        input.setPixelRatio(ju::Vec2(s.pixelRatio));
    }
    ju::Object& object(const char* name) {
        ju::Object* o = world.engine.findObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool shown(const char* name) { return object(name).activeInHierarchy(); }
    /// the centre of an object, or a point beside it, in canvas units
    ju::Vec2 centre(const char* name) { return ju::uiBox(object(name)).center(); }

    /// pushes a press or lift at a canvas point the way SDL reports it, then hands the window's
    /// input everything in SDL's queue as the window's loop does
    void send(bool down, ju::Vec2 canvas, SDL_FingerID finger = 1, Uint8 mouseButton = SDL_BUTTON_LEFT,
              Uint32 mouseWhich = 0) {
        // canvas units -> drawable pixels from the top-left -> window coordinates
        const float px = fit.origin.x + canvas.x * fit.scale;
        const float pyTop = static_cast<float>(fit.height) - (fit.origin.y + canvas.y * fit.scale);
        SDL_Event e{};
        if (screen.device == Device::Mouse) {
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = mouseButton;
            e.button.which = mouseWhich;
            e.button.x = static_cast<Sint32>(px / screen.pixelRatio);
            e.button.y = static_cast<Sint32>(pyTop / screen.pixelRatio);
        } else {
            e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
            e.tfinger.fingerId = finger;
            e.tfinger.x = px / static_cast<float>(fit.width);
            e.tfinger.y = pyTop / static_cast<float>(fit.height);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event polled;
        while (SDL_PollEvent(&polled)) input.queue(polled);
    }
    void tap(ju::Vec2 at) {
        send(true, at);
        world.step();
        send(false, at);
        world.simulate(0.5);
    }
    bool jumpHeld() { return world.engine.service<ju::TouchInput>().jumpKeyHeld(); }

    ju::test::TempFolder folder;
    ju::test::HeadlessWorld world{60, 7};
    ju::render::InputBridge input{world.engine};
    Screen screen{};
    CanvasFit fit;
};

TEST_P(PointerStage, StartsTheContestAndHoldsTheJumpKey) {
    ASSERT_TRUE(shown("StartingButtonPass"));
    tap(centre("StartingButtonPass"));
    EXPECT_FALSE(shown("StartingButtonPass")) << "the press did not click the start button";

    ASSERT_TRUE(shown("PuchUpButtonPass"));
    EXPECT_FALSE(jumpHeld());
    send(true, centre("PuchUpButtonPass"));
    world.step();
    EXPECT_TRUE(jumpHeld()) << "the press did not reach the jump key";
    world.simulate(0.2);
    EXPECT_TRUE(jumpHeld()) << "the jump key let go while still pressed";
    send(false, centre("PuchUpButtonPass"));
    world.step();
    EXPECT_FALSE(jumpHeld()) << "lifting did not release the jump key";
}

TEST_P(PointerStage, APressThatLeavesTheButtonDoesNotClickIt) {
    const ju::Vec2 start = centre("StartingButtonPass");
    const ju::UiBox box = ju::uiBox(object("StartingButtonPass"));
    send(true, start);
    world.step();
    send(false, ju::Vec2(start.x, box.max.y + box.size().y));  // lifted well above the button
    world.simulate(0.5);
    EXPECT_TRUE(shown("StartingButtonPass")) << "a press dragged off the button clicked it";
}

INSTANTIATE_TEST_SUITE_P(Screens, PointerStage,
                         ::testing::Values(Screen{"Mouse", Device::Mouse, 720, 1280, 1.0f},
                                           // letterboxed: the canvas is centred in a square window
                                           Screen{"MouseInASquareHiDpiWindow", Device::Mouse, 1200, 1200, 2.0f},
                                           Screen{"Finger", Device::Finger, 720, 1280, 1.0f},
                                           Screen{"FingerInAWideHiDpiWindow", Device::Finger, 1600, 1000, 2.0f}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

// Only the left button presses, and the mouse events SDL makes up from fingers are not a second press.
class MouseOnlyStage : public PointerStage {};

TEST_P(MouseOnlyStage, IgnoresOtherButtonsAndTouchMadeMouseEvents) {
    const ju::Vec2 start = centre("StartingButtonPass");
    for (const auto& [button, which] :
         {std::pair<Uint8, Uint32>{SDL_BUTTON_RIGHT, 0}, {SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID}}) {
        send(true, start, 1, button, which);
        world.step();
        send(false, start, 1, button, which);
        world.simulate(0.5);
        EXPECT_TRUE(shown("StartingButtonPass")) << "button " << int(button) << " from " << which << " clicked";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MouseOnlyStage, ::testing::Values(Screen{"Mouse", Device::Mouse, 720, 1280, 1.0f}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

// Fingers keep their own pointers: one finger lifting does not release another's press, and a
// finger's slot is reused by the next one without mixing them up.
class FingerStage : public PointerStage {};

TEST_P(FingerStage, EachFingerHoldsItsOwnPress) {
    tap(centre("StartingButtonPass"));
    ASSERT_FALSE(shown("StartingButtonPass"));
    const ju::Vec2 jump = centre("PuchUpButtonPass");
    const ju::Vec2 elsewhere(360.0f, 640.0f);

    send(true, elsewhere, 777);
    send(true, jump, 501);
    world.step();
    EXPECT_TRUE(jumpHeld());
    send(false, elsewhere, 777);
    world.step();
    EXPECT_TRUE(jumpHeld()) << "another finger lifting released the jump key";

    // 600 takes the slot 777 had; its lift, and a late one from 777, leave 501's press alone.
    send(true, elsewhere, 600);
    world.step();
    send(false, elsewhere, 600);
    send(false, jump, 777);
    world.step();
    EXPECT_TRUE(jumpHeld()) << "a finger's press ended with someone else's lift";
    send(false, jump, 501);
    world.step();
    EXPECT_FALSE(jumpHeld());
}

INSTANTIATE_TEST_SUITE_P(Screens, FingerStage, ::testing::Values(Screen{"Finger", Device::Finger, 720, 1280, 1.0f}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
