#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/FrameSystem.h"
#include "core/Math.h"
#include "core/Object.h"
#include "ui/PointerEventData.h"
#include "ui/UiInput.h"

namespace eng {
class GameObject;
class Renderer2D;
}  // namespace eng

namespace eng::ui {

class Canvas;
class Graphic;
class IKeyCapture;
class InputField;
class Selectable;

// Sends touch 0 and the keyboard to the interface. Add it to the World as a system; the latest
// created is current.
// - Input is queued by the Inject methods and handled in this system's OnInput, in arrival order
//   (the platform glue's system should come before it to be handled in the same frame).
// - A press goes to the top-most raycast target under it (canvases by sort order, then hierarchy
//   order: later siblings on top); inactive objects, disabled components and graphics below a
//   canvas group that does not block raycasts take nothing. Handlers are looked up from the hit
//   object upwards: press/release and click go to the first object handling either, drags to the
//   first object handling drags.
// - A drag begins once the touch has moved DragThreshold canvas units from the press; a touch
//   that dragged never clicks.
// - A press outside the focused input field ends its editing; text and keys go to that field.
// - Without a focused field the arrows walk the reachable controls (Navigation) and Enter or
//   Space clicks the one in focus, which shows a ring until the next touch; the first key only
//   puts the focus on the control nearest the screen's centre. Nothing walks while a key capture
//   says it plays with those keys itself.
// - The wheel goes to the first scroll handler at or above what is under the pointer.
// - After the update every canvas refreshes its layout.
class EventSystem : public FrameSystem {
  public:
    EventSystem();
    ~EventSystem() override;
    static EventSystem& Current();
    static bool HasCurrent();

    float DragThreshold = 10.0f;

    // screenPosition in window pixels (origin top-left, y down).
    void InjectPointer(PointerPhase phase, Vector2 screenPosition);
    void InjectText(std::string_view utf8);
    void InjectKey(UiKey key);
    void InjectScroll(Vector2 screenPosition, float notches);
    // Handles everything queued so far (OnInput does this once a frame).
    void ProcessInput();

    bool IsPointerDown() const { return _down; }
    Vector2 PointerScreenPosition() const { return _screenPosition; }
    bool IsDragging() const { return _dragging; }

    // The top-most raycast target under a screen point, or null.
    Graphic* RaycastScreen(Vector2 screenPosition) const;
    // The object a tap at a screen point would press: the first one from the top-most raycast
    // target upwards that handles a press or a click, or null. `hit` gets the target itself.
    GameObject* PressTargetAt(Vector2 screenPosition, Graphic** hit = nullptr) const;

    // Reference pixels (top-left, y down, 1080×1920 at 9:16) ↔ window pixels, through the
    // top-most canvas's scaler (the default scaler when there is no canvas).
    Vector2 ReferenceToScreen(Vector2 referencePoint) const;
    Vector2 ScreenToReference(Vector2 screenPoint) const;

    InputField* Focused() const { return _focused.Get(); }
    // Input fields only: the field that takes the keyboard (ends the previous field's editing).
    void SetFocused(InputField* field);
    void ClearFocus(InputField* field);

    // The control the keys walk to; null when none.
    Selectable* NavigationFocus() const { return _navFocus.Get(); }
    void SetNavigationFocus(Selectable* selectable);
    // Whether the focus ring shows (keys walked since the last touch).
    bool ShowsFocusRing() const { return _showRing && _navFocus.Get() != nullptr; }
    // Whether this frame's keys walked or pressed a control, so nothing else acts on them.
    bool KeysTakenThisFrame() const { return _keysTaken; }
    void AddKeyCapture(IKeyCapture* capture);
    void RemoveKeyCapture(IKeyCapture* capture);
    // Draws the ring around the focused control (over every canvas).
    void DrawFocusRing(Renderer2D& renderer) const;

    void OnInput() override;
    void OnAfterUpdate() override;

  private:
    struct QueuedInput {
        enum class Kind { Pointer, Text, Key, Scroll } kind;
        PointerPhase phase = PointerPhase::Down;
        Vector2 position{};
        UiKey key = UiKey::Enter;
        float notches = 0.0f;
        std::string text;
    };

    void Navigate(UiKey key);
    void Scroll(Vector2 screen, float notches);
    bool KeysCaptured() const;

    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    Graphic* Raycast(Vector2 screen, Canvas** canvasOut) const;
    PointerEventData MakeData(Vector2 screen) const;
    void EndFocusUnlessUnder(GameObject* hit);

    std::vector<QueuedInput> _queue;
    std::vector<QueuedInput> _processing;
    bool _down = false;
    bool _dragging = false;
    bool _eligibleForClick = false;
    Vector2 _screenPosition{};
    Vector2 _pressPosition{};
    Vector2 _lastPosition{};
    Ref<Canvas> _pressCanvas;
    Ref<GameObject> _pressObject;
    Ref<GameObject> _dragObject;
    Ref<InputField> _focused;
    Ref<Selectable> _navFocus;
    bool _showRing = false;
    bool _keysTaken = false;
    std::vector<IKeyCapture*> _captures;
    EventSystem* _previous = nullptr;
};

}  // namespace eng::ui
