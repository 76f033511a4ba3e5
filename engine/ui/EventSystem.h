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
}

namespace eng::ui {

class Canvas;
class Graphic;
class InputField;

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

    void OnInput() override;
    void OnAfterUpdate() override;

  private:
    struct QueuedInput {
        enum class Kind { Pointer, Text, Key } kind;
        PointerPhase phase = PointerPhase::Down;
        Vector2 position{};
        UiKey key = UiKey::Enter;
        std::string text;
    };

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
    EventSystem* _previous = nullptr;
};

}  // namespace eng::ui
