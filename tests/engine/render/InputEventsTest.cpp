/*
 * Drives InputEvents with hand-made events and checks what one frame reports. Events take two
 * paths into it. The Push calls queue them, and BeginFrame then makes them the current list, while
 * Display::Translate adds converted SDL events straight to the list of the frame already begun.
 * The touch, focus and quit state follows from those events, so the order of pushes, translations
 * and BeginFrame calls decides what each check sees. The last test joins both paths through
 * InputSystem::OnInput.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "render/Display.h"
#include "render/InputEvents.h"
#include "render/InputSystem.h"

namespace eng {
namespace {

// Reduces the frame to its event types in arrival order, so one vector comparison checks count,
// order and kind together.
std::vector<PlatformEventType> Types(const InputEvents& input) {
    std::vector<PlatformEventType> types;
    for (const PlatformEvent& e : input.Events()) {
        types.push_back(e.Type);
    }
    return types;
}

TEST(InputEvents, QueuedEventsBelongToTheNextFrame) {
    InputEvents input;
    EXPECT_EQ(InputEvents::Current(), &input);
    // The press sits in the queue until BeginFrame, so neither the event list nor the touch count
    // may show it yet.
    input.PushTouchDown({10, 20});
    EXPECT_TRUE(input.Events().empty());
    EXPECT_EQ(input.TouchCount(), 0);
    input.BeginFrame();
    EXPECT_EQ(Types(input), std::vector<PlatformEventType>{PlatformEventType::TouchDown});
    // The second BeginFrame empties the event list, but the touch is still held because no release
    // has arrived.
    input.BeginFrame();
    EXPECT_TRUE(input.Events().empty());
    EXPECT_TRUE(input.IsTouching());
}

TEST(InputEvents, TouchZeroGoesThroughItsPhases) {
    InputEvents input;
    // One row is one frame: the events pushed before BeginFrame, then the state expected after it.
    // The rows share a single InputEvents, so their order matters. The last row expects {6, 5}
    // because that is where the tap before it ended.
    struct Frame {
        std::vector<PlatformEvent> Events;
        int Count;
        TouchPhase Phase;
        Vector2 Position;
        Vector2 Delta;
    };
    auto touch = [](PlatformEventType type, Vector2 at) {
        PlatformEvent e;
        e.Type = type;
        e.Position = at;
        return e;
    };
    using T = PlatformEventType;
    // Delta is measured from where the previous frame left the touch, not from the last event. Two
    // moves from (100, 200) through (110, 190) to (130, 180) give {30, -20}, not {20, -10}. A tap
    // within one frame measures from its own press, so (5, 5) to (6, 5) gives {1, 0} and the older
    // (135, 181) plays no part.
    const std::vector<Frame> frames = {
        {{touch(T::TouchDown, {100, 200})}, 1, TouchPhase::Began, {100, 200}, {0, 0}},
        {{}, 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {{touch(T::TouchMove, {110, 190}), touch(T::TouchMove, {130, 180})},
         1,
         TouchPhase::Moved,
         {130, 180},
         {30, -20}},
        {{touch(T::TouchUp, {135, 181})}, 1, TouchPhase::Ended, {135, 181}, {5, 1}},
        {{}, 0, TouchPhase::Stationary, {135, 181}, {0, 0}},
        // A tap within one frame: down and up are both seen, and the touch counts as ended.
        {{touch(T::TouchDown, {5, 5}), touch(T::TouchUp, {6, 5})},
         1,
         TouchPhase::Ended,
         {6, 5},
         {1, 0}},
        // Moves and releases without a touch down are dropped.
        {{touch(T::TouchMove, {50, 50}), touch(T::TouchUp, {50, 50})},
         0,
         TouchPhase::Stationary,
         {6, 5},
         {0, 0}},
    };
    int index = 0;
    for (const Frame& f : frames) {
        for (const PlatformEvent& e : f.Events) {
            input.Push(e);
        }
        input.BeginFrame();
        EXPECT_EQ(input.TouchCount(), f.Count) << "frame " << index;
        EXPECT_EQ(input.TouchPosition(), f.Position) << "frame " << index;
        // Phase and Delta of a row are compared only while a touch exists. Without one the list
        // must be empty, which proves that stray moves and releases are dropped rather than passed
        // on.
        if (f.Count > 0) {
            const Touch t = input.GetTouch();
            EXPECT_EQ(t.Phase, f.Phase) << "frame " << index;
            EXPECT_EQ(t.DeltaPosition, f.Delta) << "frame " << index;
        } else {
            EXPECT_TRUE(input.Events().empty()) << "frame " << index;
        }
        ++index;
    }
}

TEST(InputEvents, SecondPressWhileDownIsNotANewTouch) {
    InputEvents input;
    input.PushTouchDown({1, 1});
    input.BeginFrame();
    // No release came in between, so this press is discarded whole: no event, no new Began phase,
    // and the position stays at (1, 1).
    input.PushTouchDown({9, 9});
    input.BeginFrame();
    EXPECT_TRUE(input.Events().empty());
    EXPECT_FALSE(input.TouchBegan());
    EXPECT_EQ(input.TouchPosition(), (Vector2{1, 1}));
}

TEST(InputEvents, LongTextIsSplitOnCodePointBoundaries) {
    InputEvents input;
    std::string text;
    // 25 rounds of 3 bytes make 75 bytes. The later check for more than one event relies on
    // MAX_TEXT being smaller than that.
    for (int i = 0; i < 25; ++i) {
        text += "жA";  // 3 bytes each: splits must not cut the Cyrillic letter
    }
    input.PushText(text);
    input.BeginFrame();
    std::string joined;
    for (const PlatformEvent& e : input.Events()) {
        ASSERT_EQ(e.Type, PlatformEventType::TextInput);
        ASSERT_LE(e.Text().size(), PlatformEvent::MAX_TEXT);
        // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for
        // them alone. The letter ж is D0 B6: a piece starting at D0 passes, one starting at B6
        // fails.
        ASSERT_NE(static_cast<unsigned char>(e.Text().front()) & 0xC0, 0x80u)
            << "starts inside a code point";
        joined += e.Text();
    }
    EXPECT_GT(input.Events().size(), 1u);
    EXPECT_EQ(joined, text);
}

TEST(InputEvents, FocusAndQuitAreTracked) {
    InputEvents input;
    input.PushFocus(false);
    input.PushQuit();
    input.BeginFrame();
    EXPECT_FALSE(input.HasFocus());
    EXPECT_TRUE(input.QuitRequested());
    // Focus is a state that lasts until the opposite event, whereas a quit request is reported for
    // one frame and is gone after the next BeginFrame.
    input.PushFocus(true);
    input.BeginFrame();
    EXPECT_TRUE(input.HasFocus());
    EXPECT_FALSE(input.QuitRequested());
}

TEST(InputEvents, LatestIsCurrentUntilDestroyed) {
    InputEvents outer;
    {
        // Construction makes the newest object current, and its destruction at the closing brace
        // must hand the role back to outer instead of leaving a dangling pointer.
        InputEvents inner;
        EXPECT_EQ(InputEvents::Current(), &inner);
    }
    EXPECT_EQ(InputEvents::Current(), &outer);
}

// The SDL translation, fed with synthetic events through a real (offscreen) display.
class DisplayInput : public ::testing::Test {
  protected:
    void SetUp() override {
        display = testing::MakeOffscreen();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // display without checking it.
        ASSERT_NE(display, nullptr);
    }

    // SDL_Event is a union, so the coordinates must go into the member that matches the type.
    // Motion events also carry the held buttons: the default means a drag, 0 means hovering. For
    // button events the argument has no effect.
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

    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixel
    // positions of the mouse.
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
    // The cases form one running sequence, not independent samples. Finger 7 owns the touch from
    // its press to its release, so the mouse press between them yields nothing. Moving a case
    // changes what its neighbours expect.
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
        // Clears the previous case's events while keeping the touch state. Translate then adds to
        // this frame's list, so no further BeginFrame is needed before the check.
        input.BeginFrame();
        display->Translate(cases[i].Event, input);
        EXPECT_EQ(Types(input), cases[i].Expected) << "case " << i;
    }
}

TEST_F(DisplayInput, PositionsAreScreenPixels) {
    input.BeginFrame();
    display->Translate(Mouse(SDL_MOUSEBUTTONDOWN, 100, 300), input);
    // Releasing the mouse frees the touch for the finger press that follows, which therefore
    // becomes event 2.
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
    // No BeginFrame runs inside the loop, so the list keeps growing: back() is the key just sent,
    // and the text event stays at index 0 for the check at the end.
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
    // SDL copies the event into its own queue, while the touch below waits in the queue of
    // InputEvents. A single OnInput must bring both into the same frame.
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
