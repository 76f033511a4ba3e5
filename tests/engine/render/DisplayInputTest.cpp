/*
 * Turns SDL events into engine input and checks the events and key, touch and pad state that
 * result. Most tests open a frame with BeginFrame, hand made-up events straight to the display's
 * Translate and read the outcome from InputEvents. The last two go through InputSystem instead,
 * whose OnInput takes events from SDL's own queue. Display and InputEvents keep state between
 * calls, so the order of events within a test matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "input/InputEvents.h"
#include "input/InputSystem.h"
#include "render/Display.h"
#include "support/EventTypes.h"

namespace eng {
namespace {

using testing::EventTypes;

// The SDL translation, fed with synthetic events through a real (offscreen) display.
class DisplayInput : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the display
    // without a null check.
    void SetUp() override {
        display = testing::MakeOffscreen();
        ASSERT_NE(display, nullptr);
    }

    // SDL_Event is a union, so the fields to fill depend on the type. A motion event carries a
    // mask of held buttons, while a press or release names one button; the buttons argument
    // therefore counts for motion alone.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 buttons = SDL_BUTTON_LMASK) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = buttons;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }

    // SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }

    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    std::unique_ptr<Display> display;
    InputEvents input;
};

TEST_F(DisplayInput, MouseAndFirstFingerBecomeTouchZero) {
    using T = PlatformEventType;
    struct Case {
        SDL_Event Event;
        std::vector<T> Expected;
    };
    // The rows are one continuous story, not separate cases: finger 7 takes touch 0 and holds it
    // until its own release, which is why finger 8 and the mouse press in between yield nothing.
    // Moving or removing a row can change what later rows should expect.
    const std::vector<Case> cases = {
        {Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), {T::TouchDown}},
        {Mouse(SDL_MOUSEMOTION, 15, 25), {T::TouchMove}},
        {Mouse(SDL_MOUSEBUTTONUP, 15, 25), {T::TouchUp}},
        {Mouse(SDL_MOUSEMOTION, 40, 40, 0), {}},  // hovering is not a touch
        {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), {T::TouchDown}},
        {Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), {}},  // a second finger is ignored
        {Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), {}},
        {Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), {T::TouchMove}},
        {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), {}},  // the finger holds touch 0
        {Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), {T::TouchUp}},
        {Key(SDLK_BACKSPACE), {T::KeyDown}},
        {Key(SDLK_a), {T::KeyDown}},  // a letter is a key too; what it types comes as text
        {Key(SDLK_F1), {}},           // keys the engine does not tell apart
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), {T::FocusLost}},
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), {T::FocusGained}},
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED), {T::Resized}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Drops the previous row's events, so the comparison sees what this row alone produced.
        input.BeginFrame();
        display->Translate(cases[i].Event, input);
        EXPECT_EQ(EventTypes(input), cases[i].Expected) << "case " << i;
    }
}

TEST_F(DisplayInput, PositionsAreScreenPixels) {
    input.BeginFrame();
    display->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 300), input);
    // The mouse lets go before the finger lands, since touch 0 has one holder at a time.
    display->Translate(Mouse(SDL_MOUSEBUTTONUP, 100, 300), input);
    display->Translate(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f), input);
    // Fatal, because the lines below index the list; event 2 is the finger's press.
    ASSERT_EQ(input.Events().size(), 3u);
    EXPECT_EQ(input.Events()[0].Position, (Vector2{100, 300}));
    EXPECT_EQ(input.Events()[2].Position, (Vector2{270, 240}));  // fractions of 540 x 960
}

TEST_F(DisplayInput, KeysAndTextCarryTheirValues) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL stores typed text as UTF-8 in a fixed array inside the event. The two letters take 4
    // bytes, and the size limit keeps the copy and its terminator within the array.
    SDL_strlcpy(text.text.text, "ёж", sizeof text.text.text);
    struct KeyCase {
        SDL_Keycode Sdl;
        KeyCode Key;
    };
    input.BeginFrame();
    display->Translate(text, input);
    // Several SDL keys may share one engine key: both Enter keys give Enter, and keypad digits
    // give the same kind of code as the digit row. No new frame starts in this loop, so events
    // pile up behind the text event and the newest is at the back.
    for (KeyCase k : {KeyCase{SDLK_RETURN, KeyCode::Enter}, KeyCase{SDLK_KP_ENTER, KeyCode::Enter},
                      KeyCase{SDLK_LEFT, KeyCode::Left}, KeyCase{SDLK_RIGHT, KeyCode::Right},
                      KeyCase{SDLK_DELETE, KeyCode::Delete}, KeyCase{SDLK_ESCAPE, KeyCode::Back},
                      KeyCase{SDLK_SPACE, KeyCode::Space}, KeyCase{SDLK_F11, KeyCode::F11},
                      KeyCase{SDLK_d, KeyCode::D}, KeyCase{SDLK_z, KeyCode::Z},
                      KeyCase{SDLK_1, KeyCode::Digit1}, KeyCase{SDLK_KP_4, KeyCode::Digit4},
                      KeyCase{SDLK_KP_0, KeyCode::Digit0}}) {
        display->Translate(Key(k.Sdl), input);
        ASSERT_FALSE(input.Events().empty());
        EXPECT_EQ(input.Events().back().Key, k.Key);
    }
    EXPECT_EQ(input.Events()[0].Text(), "ёж");
}

TEST_F(DisplayInput, KeyReleaseAndTheWheel) {
    // Key builds a press; changing the type keeps the key and makes it a release.
    SDL_Event up = Key(SDLK_LEFT);
    up.type = SDL_KEYUP;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling turns the sign
    input.BeginFrame();
    display->Translate(Key(SDLK_LEFT), input);
    display->Translate(up, input);
    display->Translate(wheel, input);
    using T = PlatformEventType;
    EXPECT_EQ(EventTypes(input), (std::vector<T>{T::KeyDown, T::KeyUp, T::Wheel}));
    EXPECT_FALSE(input.KeyHeld(KeyCode::Left));
    // Held tells the state now, pressed tells what happened during the frame. A tap that starts
    // and ends within one frame must still be seen as pressed.
    EXPECT_TRUE(input.KeyPressed(KeyCode::Left));
    EXPECT_FLOAT_EQ(input.WheelDelta(), -2.0f);
}

// A pad through SDL's own game-controller layer: a virtual joystick with a controller mapping,
// plugged in, pressed and pulled out while the display pumps.
TEST_F(DisplayInput, AVirtualGamePadIsHotPluggedAndReadByPlace) {
    InputSystem system(input, display.get());
    system.OnInput();
    // Returns the new device's index, or a negative number on failure.
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The hidden window never has focus, and SDL keeps a pad's events from a window without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");

    // Runs up to 20 frames and stops as soon as the condition holds, since a change to the pad
    // need not show in the very next frame. The condition is tested before the first frame too,
    // and its last result is returned.
    auto pumpUntil = [&](auto done) {
        for (int i = 0; i < 20 && !done(); ++i) {
            input.BeginFrame();
            system.OnInput();
        }
        return done();
    };
    ASSERT_TRUE(pumpUntil([&] { return input.PadCount() == 1; }));
    EXPECT_EQ(display->Pads().OpenCount(), 1);
    // SDL gives a virtual controller the standard layout's mapping: face button 0 is the bottom
    // one, button 10 the right shoulder, axis 0 the left stick's x.
    const char* mapping = SDL_GameControllerMappingForDeviceIndex(device);
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("a:b0"), std::string::npos) << mapping;
    // SDL hands this string over to the caller, who must free it; the cast is needed because
    // SDL_free takes a non-const pointer.
    SDL_free(const_cast<char*>(mapping));

    // The test needs a handle of its own to drive the virtual pad; SDL counts openings, so closing
    // it later does not close the display's.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, 10, SDL_PRESSED);
    // The lowest value a 16-bit axis can hold, which should read as about -1.
    SDL_JoystickSetVirtualAxis(joystick, 0, -32768);
    ASSERT_TRUE(pumpUntil([&] { return input.PadButtonHeld(PadButton::South); }));
    ASSERT_TRUE(pumpUntil([&] { return input.PadAxisValue(PadAxis::LeftX) < -0.99f; }));
    EXPECT_TRUE(input.PadButtonHeld(PadButton::RightShoulder));
    EXPECT_FALSE(input.PadButtonHeld(PadButton::East));
    EXPECT_EQ(input.LastDevice(), InputDevice::Pad);

    // Just the bottom button is released. The shoulder and the stick stay as they are, so the
    // checks after unplugging show that losing the pad clears them.
    SDL_JoystickSetVirtualButton(joystick, 0, SDL_RELEASED);
    ASSERT_TRUE(pumpUntil([&] { return !input.PadButtonHeld(PadButton::South); }));
    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    ASSERT_TRUE(pumpUntil([&] { return input.PadCount() == 0; }));
    // Hints apply to the whole process, so this one is put back for later tests.
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    EXPECT_EQ(display->Pads().OpenCount(), 0);
    EXPECT_FALSE(input.PadButtonHeld(PadButton::RightShoulder));
    EXPECT_FLOAT_EQ(input.PadAxisValue(PadAxis::LeftX), 0.0f);
}

TEST_F(DisplayInput, InputSystemPumpsSdlEventsEachFrame) {
    InputSystem system(input, display.get());
    system.OnInput();  // drain whatever the window produced on opening
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Pushed between two frames: the touch must survive into the next OnInput, while the quit
    // request must be gone one frame later.
    input.PushTouchDown({3, 4});
    system.OnInput();
    EXPECT_TRUE(input.QuitRequested());
    EXPECT_TRUE(input.TouchBegan());
    system.OnInput();
    EXPECT_FALSE(input.QuitRequested());
}

}  // namespace
}  // namespace eng
