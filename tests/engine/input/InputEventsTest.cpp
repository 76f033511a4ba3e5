/*
 * Checks the queue between the platform's events and the frames that read them. Pushed events wait
 * until BeginFrame, which makes them the frame's list and works out touch, key, pad, wheel and
 * focus state from them. Presses, wheel movement and a quit request last for one frame, while held
 * keys, a resting finger and focus carry over. An interceptor can take events out before a frame
 * sees them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "input/InputEvents.h"
#include "support/EventTypes.h"

namespace eng {
namespace {

using testing::EventTypes;

TEST(InputEvents, QueuedEventsBelongToTheNextFrame) {
    InputEvents input;
    // Constructing the object is enough to make it the current one.
    EXPECT_EQ(InputEvents::Current(), &input);
    input.PushTouchDown({10, 20});
    EXPECT_TRUE(input.Events().empty());
    EXPECT_EQ(input.TouchCount(), 0);
    input.BeginFrame();
    EXPECT_EQ(EventTypes(input), std::vector<PlatformEventType>{PlatformEventType::TouchDown});
    input.BeginFrame();
    EXPECT_TRUE(input.Events().empty());
    // The event is gone after one frame, but the touch lasts until a release arrives.
    EXPECT_TRUE(input.IsTouching());
}

TEST(InputEvents, TouchZeroGoesThroughItsPhases) {
    InputEvents input;
    // Phase and Delta are checked only when Count is above zero. With no touch, the frame's event
    // list must be empty instead.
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
    // Delta covers the whole frame: from (100, 200) through (110, 190) to (130, 180) it is (30,
    // -20), not the last move's (20, -10). The release at (135, 181) then adds its own step of (5,
    // 1).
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
    // The rows share one input object, so each starts from the state the row before it left, and
    // their order matters.
    for (const Frame& f : frames) {
        for (const PlatformEvent& e : f.Events) {
            input.Push(e);
        }
        input.BeginFrame();
        EXPECT_EQ(input.TouchCount(), f.Count) << "frame " << index;
        // Checked without a touch as well: the position stays where the last touch ended, which is
        // why the final row still expects (6, 5).
        EXPECT_EQ(input.TouchPosition(), f.Position) << "frame " << index;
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
    input.PushTouchDown({9, 9});
    input.BeginFrame();
    // The second press is dropped whole: it makes no event, starts no touch and does not move the
    // first one.
    EXPECT_TRUE(input.Events().empty());
    EXPECT_FALSE(input.TouchBegan());
    EXPECT_EQ(input.TouchPosition(), (Vector2{1, 1}));
}

TEST(InputEvents, LongTextIsSplitOnCodePointBoundaries) {
    InputEvents input;
    std::string text;
    for (int i = 0; i < 25; ++i) {
        // Two bytes for the Cyrillic letter and one for the Latin, so 25 rounds make 75 bytes.
        text += "жA";  // 3 bytes each: splits must not cut the Cyrillic letter
    }
    input.PushText(text);
    input.BeginFrame();
    std::string joined;
    for (const PlatformEvent& e : input.Events()) {
        ASSERT_EQ(e.Type, PlatformEventType::TextInput);
        ASSERT_LE(e.Text().size(), PlatformEvent::MAX_TEXT);
        // In UTF-8 a byte of the form 10xxxxxx continues a code point, so a piece that begins with
        // one was cut in the middle of a letter.
        ASSERT_NE(static_cast<unsigned char>(e.Text().front()) & 0xC0, 0x80u)
            << "starts inside a code point";
        joined += e.Text();
    }
    // Without at least two pieces there would be no split, and the boundary check would prove
    // nothing.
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
    input.PushFocus(true);
    input.BeginFrame();
    EXPECT_TRUE(input.HasFocus());
    // The quit request lasted only for its own frame, although nothing withdrew it.
    EXPECT_FALSE(input.QuitRequested());
}

TEST(InputEvents, LatestIsCurrentUntilDestroyed) {
    InputEvents outer;
    {
        InputEvents inner;
        EXPECT_EQ(InputEvents::Current(), &inner);
    }
    // Destroying the newer object hands the role back to the older one, which is still alive.
    EXPECT_EQ(InputEvents::Current(), &outer);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Keys and pads across frames: what is held, what went down this frame, and what a lost focus
// or a pulled-out pad lets go of.
TEST(InputEventsHeld, KeysAndPadButtonsKeepTheirStateAcrossFrames) {
    InputEvents input;
    // Held is the state at the end of the frame; Pressed is true only in a frame where the key or
    // button went down.
    struct Step {
        const char* What;
        std::function<void()> Push;
        bool RightHeld;
        bool RightPressed;
        bool SouthHeld;
        bool SouthPressed;
    };
    // The rows build on each other. No focus gain is pushed after the loss, yet the next row's
    // presses count. There the key goes down and up, so it ends pressed but not held, while the
    // pad button stays held until pad 3 is pulled out.
    const std::vector<Step> steps = {
        {"press", [&] { input.PushKeyDown(KeyCode::Right, false); }, true, true, false, false},
        {"still held", [] {}, true, false, false, false},
        {"a repeat is no press", [&] { input.PushKeyDown(KeyCode::Right, true); }, true, false,
         false, false},
        {"pad button", [&] { input.PushPadButton(PadButton::South, true, 3); }, true, false, true,
         true},
        {"pad held", [] {}, true, false, true, false},
        {"focus lost lets everything go", [&] { input.PushFocus(false); }, false, false, false,
         false},
        {"down and up in one frame still presses",
         [&] {
             input.PushKeyDown(KeyCode::Right, false);
             input.PushKeyUp(KeyCode::Right);
             input.PushPadButton(PadButton::South, true, 3);
         },
         false, true, true, true},
        {"the pad is pulled out", [&] { input.PushPad(false, 3); }, false, false, false, false},
    };
    for (const Step& step : steps) {
        step.Push();
        input.BeginFrame();
        EXPECT_EQ(input.KeyHeld(KeyCode::Right), step.RightHeld) << step.What;
        EXPECT_EQ(input.KeyPressed(KeyCode::Right), step.RightPressed) << step.What;
        EXPECT_EQ(input.PadButtonHeld(PadButton::South), step.SouthHeld) << step.What;
        EXPECT_EQ(input.PadButtonPressed(PadButton::South), step.SouthPressed) << step.What;
    }
}

TEST(InputEventsHeld, AxesWheelAndTheLastDevice) {
    InputEvents input;
    // Touch is the answer before any event has arrived.
    EXPECT_EQ(input.LastDevice(), InputDevice::Touch);
    EXPECT_FALSE(input.HoldsAnything());

    input.PushPadAxis(PadAxis::LeftX, 0.6f);
    input.PushPadAxis(PadAxis::RightTrigger, 7.0f);  // out of range: clamped
    input.PushPadAxis(PadAxis::LeftY, std::numeric_limits<float>::quiet_NaN());  // ignored
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.PadAxisValue(PadAxis::LeftX), 0.6f);
    EXPECT_FLOAT_EQ(input.PadAxisValue(PadAxis::RightTrigger), 1.0f);
    EXPECT_FLOAT_EQ(input.PadAxisValue(PadAxis::LeftY), 0.0f);
    EXPECT_EQ(input.LastDevice(), InputDevice::Pad);
    EXPECT_TRUE(input.HoldsAnything());  // a leaning stick keeps the frames coming

    // Both axes return to rest here, as either one left leaning would still count as held at the
    // end of the test.
    input.PushPadAxis(PadAxis::LeftX, 0.0f);
    input.PushPadAxis(PadAxis::RightTrigger, 0.0f);
    input.PushWheel({5, 5}, 1.0f);
    input.PushWheel({5, 5}, 0.5f);
    input.PushKeyDown(KeyCode::A, false);
    input.BeginFrame();
    // Wheel steps within a frame add up: 1.0 + 0.5 = 1.5.
    EXPECT_FLOAT_EQ(input.WheelDelta(), 1.5f);
    // The key was pushed after the axis and wheel events, and the latest device wins.
    EXPECT_EQ(input.LastDevice(), InputDevice::Keyboard);
    input.PushKeyUp(KeyCode::A);
    input.PushTouchDown({1, 1});
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.WheelDelta(), 0.0f);  // the wheel is per frame
    EXPECT_EQ(input.LastDevice(), InputDevice::Touch);
    // The finger is still down at this point, so a touch does not count as something held.
    EXPECT_FALSE(input.HoldsAnything());
}

// A replay's viewer takes the keys and clicks: what it takes never reaches the frame, the rest
// does.
TEST(InputEventsTest, WhatTheInterceptorTakesNeverReachesTheFrame) {
    InputEvents input;
    int seen = 0;
    // Returning true takes the event away, so everything except a resize is kept from the frame.
    input.SetInterceptor([&seen](const PlatformEvent& e) {
        ++seen;
        return e.Type != PlatformEventType::Resized;
    });
    input.PushTouchDown({3, 4});
    input.PushKeyDown(KeyCode::Space, false);
    input.PushQuit();
    input.PushResize(300, 200);
    input.BeginFrame();
    // One call for each of the four pushes, including the resize that was let through.
    EXPECT_EQ(4, seen);
    EXPECT_EQ(0, input.TouchCount());
    EXPECT_FALSE(input.KeyPressed(KeyCode::Space));
    EXPECT_FALSE(input.QuitRequested());
    ASSERT_EQ(1u, input.Events().size());
    EXPECT_EQ(PlatformEventType::Resized, input.Events()[0].Type);

    // An empty function removes the interceptor, and the same key press then reaches the frame.
    input.SetInterceptor({});
    input.PushKeyDown(KeyCode::Space, false);
    input.BeginFrame();
    EXPECT_TRUE(input.KeyPressed(KeyCode::Space));
}

}  // namespace
}  // namespace eng
