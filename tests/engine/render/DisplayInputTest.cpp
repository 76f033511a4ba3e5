#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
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
    void SetUp() override {
        display = testing::MakeOffscreen();
        ASSERT_NE(display, nullptr);
    }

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
        {Key(SDLK_a), {}},  // typed characters arrive as text, not keys
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), {T::FocusLost}},
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), {T::FocusGained}},
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED), {T::Resized}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        input.BeginFrame();
        display->Translate(cases[i].Event, input);
        EXPECT_EQ(EventTypes(input), cases[i].Expected) << "case " << i;
    }
}

TEST_F(DisplayInput, PositionsAreScreenPixels) {
    input.BeginFrame();
    display->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 300), input);
    display->Translate(Mouse(SDL_MOUSEBUTTONUP, 100, 300), input);
    display->Translate(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f), input);
    ASSERT_EQ(input.Events().size(), 3u);
    EXPECT_EQ(input.Events()[0].Position, (Vector2{100, 300}));
    EXPECT_EQ(input.Events()[2].Position, (Vector2{270, 240}));  // fractions of 540 x 960
}

TEST_F(DisplayInput, KeysAndTextCarryTheirValues) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ёж", sizeof text.text.text);
    struct KeyCase {
        SDL_Keycode Sdl;
        KeyCode Key;
    };
    input.BeginFrame();
    display->Translate(text, input);
    for (KeyCase k : {KeyCase{SDLK_RETURN, KeyCode::Enter}, KeyCase{SDLK_KP_ENTER, KeyCode::Enter},
                      KeyCase{SDLK_LEFT, KeyCode::Left}, KeyCase{SDLK_RIGHT, KeyCode::Right},
                      KeyCase{SDLK_DELETE, KeyCode::Delete}, KeyCase{SDLK_ESCAPE, KeyCode::Back}}) {
        display->Translate(Key(k.Sdl), input);
        ASSERT_FALSE(input.Events().empty());
        EXPECT_EQ(input.Events().back().Key, k.Key);
    }
    EXPECT_EQ(input.Events()[0].Text(), "ёж");
}

TEST_F(DisplayInput, InputSystemPumpsSdlEventsEachFrame) {
    InputSystem system(input, display.get());
    system.OnInput();  // drain whatever the window produced on opening
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    input.PushTouchDown({3, 4});
    system.OnInput();
    EXPECT_TRUE(input.QuitRequested());
    EXPECT_TRUE(input.TouchBegan());
    system.OnInput();
    EXPECT_FALSE(input.QuitRequested());
}

}  // namespace
}  // namespace eng
