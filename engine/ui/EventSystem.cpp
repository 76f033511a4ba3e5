/*
 * Turns queued touches, text, keys and wheel steps into calls on the handler interfaces that
 * components implement. The Inject methods only append to a queue; ProcessInput takes the whole
 * queue and replays it in order. A touch is a small state machine: PointerDown picks the canvas,
 * the press object and the drag object, PointerMove may turn the press into a drag, and PointerUp
 * finishes and clears both. Keys go to the focused input field first and otherwise to Navigate,
 * which moves or clicks the control in _navFocus. Objects are held through Ref and fetched again
 * between callbacks, since handlers can destroy them.
 */
#include "ui/EventSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "core/Component.h"
#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/CanvasScaler.h"
#include "ui/Graphic.h"
#include "draw/Renderer2D.h"
#include "ui/IDragHandler.h"
#include "ui/IKeyCapture.h"
#include "ui/IScrollHandler.h"
#include "ui/IPointerClickHandler.h"
#include "ui/IPointerDownHandler.h"
#include "ui/InputField.h"
#include "ui/Navigation.h"
#include "ui/Selectable.h"
#include "ui/UiRaycaster.h"
#include "ui/UiLayout.h"
#include "ui/UiScreen.h"

namespace eng::ui {
namespace {

// What Current() returns. A new system puts itself here and keeps the former value in _previous.
EventSystem* g_current = nullptr;

// A disabled component does not count, so a search up the tree passes over an object whose sole
// handler is switched off.
template <class I>
bool Handles(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c) != nullptr) {
            return true;
        }
    }
    return false;
}

// The start object itself is tested first, so the nearest handler wins. A null start gives null.
template <class I>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o != nullptr; o = o->Parent()) {
        if (Handles<I>(*o)) {
            return o;
        }
    }
    return nullptr;
}

// Calls every live handler of the object; handlers may deactivate or destroy anything meanwhile.
template <class I, class F>
void Send(GameObject* object, F&& call) {
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return;
    }
    // The targets are gathered before the first call because a handler may add or remove
    // components, which would upset an index walk over the live list.
    std::vector<Ref<Component>> targets;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c) != nullptr) {
            targets.emplace_back(c);
        }
    }
    for (const Ref<Component>& target : targets) {
        Component* c = target.Get();
        // Tested again just before its call: a handler earlier in the list may have disabled or
        // destroyed this one.
        if (c != nullptr && c->IsActiveAndEnabled()) {
            call(*dynamic_cast<I*>(c));
        }
    }
}

// Either interface ends the search. A child that handles clicks alone therefore takes the whole
// press, and a parent that handles presses hears nothing of it.
GameObject* PressHandlerFrom(GameObject* hit) {
    GameObject* press = hit;
    while (press != nullptr && !Handles<IPointerDownHandler>(*press) &&
           !Handles<IPointerClickHandler>(*press)) {
        press = press->Parent();
    }
    return press;
}

}  // namespace

EventSystem::EventSystem() : _previous(g_current) {
    g_current = this;
}

EventSystem::~EventSystem() {
    // Only the current system gives the place back; destroying another one leaves g_current alone.
    if (g_current == this) {
        g_current = _previous;
    }
}

EventSystem& EventSystem::Current() {
    assert(g_current != nullptr && "create an eng::ui::EventSystem and add it to the World first");
    return *g_current;
}

bool EventSystem::HasCurrent() {
    return g_current != nullptr;
}

void EventSystem::InjectPointer(PointerPhase phase, Vector2 screenPosition) {
    QueuedInput input{QueuedInput::Kind::Pointer};
    input.phase = phase;
    input.position = screenPosition;
    _queue.push_back(std::move(input));
}

void EventSystem::InjectText(std::string_view utf8) {
    QueuedInput input{QueuedInput::Kind::Text};
    input.text.assign(utf8);
    _queue.push_back(std::move(input));
}

void EventSystem::InjectKey(UiKey key) {
    QueuedInput input{QueuedInput::Kind::Key};
    input.key = key;
    _queue.push_back(std::move(input));
}

void EventSystem::InjectScroll(Vector2 screenPosition, float notches) {
    QueuedInput input{QueuedInput::Kind::Scroll};
    input.position = screenPosition;
    input.notches = notches;
    _queue.push_back(std::move(input));
}

void EventSystem::OnInput() {
    ProcessInput();
}

void EventSystem::OnAfterUpdate() {
    Canvas::RefreshAllLayouts();
}

void EventSystem::ProcessInput() {
    // Input injected by handlers waits for the next pass, so a handler cannot loop us forever.
    _processing.clear();
    // The mark lasts from the pass that set it until the next pass begins, so code running later
    // in the frame can still read it.
    _keysTaken = false;
    // The emptied buffer becomes the new queue, so the two vectors trade storage from pass to
    // pass.
    std::swap(_processing, _queue);
    for (const QueuedInput& input : _processing) {
        switch (input.kind) {
            case QueuedInput::Kind::Pointer:
                if (input.phase == PointerPhase::Down) {
                    PointerDown(input.position);
                } else if (input.phase == PointerPhase::Move) {
                    PointerMove(input.position);
                } else {
                    PointerUp(input.position);
                }
                break;
            case QueuedInput::Kind::Text:
                // Text is dropped when no field is being edited; it is not kept for a field
                // focused later.
                if (InputField* field = _focused.Get(); field != nullptr && field->IsFocused()) {
                    field->ProcessText(input.text);
                }
                break;
            case QueuedInput::Kind::Key:
                // An editing field receives every key, even those it ignores such as Up, so the
                // controls are never walked while someone types. Captures are asked only when no
                // field is editing.
                if (InputField* field = _focused.Get(); field != nullptr && field->IsFocused()) {
                    field->ProcessKey(input.key);
                } else if (!KeysCaptured()) {
                    Navigate(input.key);
                }
                break;
            case QueuedInput::Kind::Scroll:
                Scroll(input.position, input.notches);
                break;
        }
    }
    _processing.clear();
}

// Goes through the canvases from last to first and stops at the first hit. The point is converted
// anew for each canvas because each does its own mapping. canvasOut is written only on a hit, so
// the caller has to set it to null beforehand.
Graphic* EventSystem::Raycast(Vector2 screen, Canvas** canvasOut) const {
    const std::vector<Canvas*>& canvases = Canvas::ActiveCanvases();
    for (std::size_t i = canvases.size(); i-- > 0;) {
        Canvas* canvas = canvases[i];
        if (Graphic* hit = UiRaycaster::Raycast(*canvas, canvas->ScreenToCanvas(screen))) {
            if (canvasOut != nullptr) {
                *canvasOut = canvas;
            }
            return hit;
        }
    }
    return nullptr;
}

Graphic* EventSystem::RaycastScreen(Vector2 screenPosition) const {
    return Raycast(screenPosition, nullptr);
}

// The raycast target is reported through hit even when nothing above it handles a press; the
// result is null in that case.
GameObject* EventSystem::PressTargetAt(Vector2 screenPosition, Graphic** hit) const {
    Graphic* top = Raycast(screenPosition, nullptr);
    if (hit != nullptr) {
        *hit = top;
    }
    return top != nullptr ? PressHandlerFrom(&top->GetGameObject()) : nullptr;
}

Vector2 EventSystem::ReferenceToScreen(Vector2 referencePoint) const {
    const std::vector<Canvas*>& canvases = Canvas::ActiveCanvases();
    if (canvases.empty()) {
        return CanvasScaler{}.ReferenceToScreen(referencePoint, UiScreen::Size());
    }
    return canvases.back()->ReferenceToScreen(referencePoint);
}

Vector2 EventSystem::ScreenToReference(Vector2 screenPoint) const {
    const std::vector<Canvas*>& canvases = Canvas::ActiveCanvases();
    if (canvases.empty()) {
        return CanvasScaler{}.ScreenToReference(screenPoint, UiScreen::Size());
    }
    return canvases.back()->ScreenToReference(screenPoint);
}

// Delta is measured from _lastPosition, so callers build the data before they move _lastPosition
// on: from (100, 200) to (104, 197) it is (4, -3). Without a press canvas the position stays in
// screen pixels.
PointerEventData EventSystem::MakeData(Vector2 screen) const {
    PointerEventData data;
    Canvas* canvas = _pressCanvas.Get();
    data.Position = canvas != nullptr ? canvas->ScreenToCanvas(screen) : screen;
    data.Delta = data.Position - _lastPosition;
    data.PressPosition = _pressPosition;
    data.ScreenPosition = screen;
    data.PressCanvas = canvas;
    data.Dragging = _dragging;
    return data;
}

// Walks up from the hit, so touching a child of the field, such as its label, keeps the editing
// going. A null hit ends it.
void EventSystem::EndFocusUnlessUnder(GameObject* hit) {
    InputField* field = _focused.Get();
    if (field == nullptr) {
        return;
    }
    for (GameObject* o = hit; o != nullptr; o = o->Parent()) {
        if (o == &field->GetGameObject()) {
            return;
        }
    }
    field->DeactivateInputField();
}

void EventSystem::PointerDown(Vector2 screen) {
    _screenPosition = screen;
    // Only the ring goes; _navFocus stays, so the next key can bring the ring back on the same
    // control.
    _showRing = false;
    if (_down) {
        return;  // touch 0 is already down: a repeated press changes nothing
    }
    // Set even when the press hits nothing. The touch then counts as down until its release, but
    // its moves are ignored for want of a press canvas.
    _down = true;
    _dragging = false;
    _eligibleForClick = false;
    _pressObject = nullptr;
    _dragObject = nullptr;
    Canvas* canvas = nullptr;
    Graphic* hit = Raycast(screen, &canvas);
    // Fixed for the whole touch: later positions are converted through this canvas even when the
    // pointer is over another one.
    _pressCanvas = canvas;
    GameObject* hitObject = hit != nullptr ? &hit->GetGameObject() : nullptr;
    // Comes before the press handlers, so the field's OnEndEdit listeners have run by the time the
    // pressed control reacts.
    EndFocusUnlessUnder(hitObject);
    if (hitObject == nullptr) {
        return;
    }
    PointerEventData data = MakeData(screen);
    // MakeData has just filled PressPosition and Delta from the touch before this one; the lines
    // below overwrite both with values for a fresh press.
    _pressPosition = data.Position;
    _lastPosition = data.Position;
    data.PressPosition = data.Position;
    data.Delta = {};

    GameObject* press = PressHandlerFrom(hitObject);
    _pressObject = press;
    _eligibleForClick = press != nullptr;
    // Searched from the hit object, not from the press object, and independently of it: a button
    // inside a scrolling list can be pressed while the list waits for a drag.
    _dragObject = FindHandler<IDragHandler>(hitObject);
    Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    Send<IDragHandler>(_dragObject.Get(),
                       [&](IDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::PointerMove(Vector2 screen) {
    _screenPosition = screen;
    if (!_down || !_pressCanvas) {
        return;
    }
    PointerEventData data = MakeData(screen);
    // Advances on small moves below the threshold too. The first OnDrag therefore carries only the
    // latest step in Delta; the whole way is Position minus PressPosition.
    _lastPosition = data.Position;
    GameObject* drag = _dragObject.Get();
    // Measured straight from the press point, with the limit included: a press at (100, 100) moved
    // to (106, 108) has gone exactly 10 units and begins a drag at the default threshold.
    if (drag != nullptr && !_dragging &&
        Vector2::Distance(data.Position, _pressPosition) >= DragThreshold) {
        _dragging = true;
        // Not set again during this touch, so coming back to the press point does not restore the
        // click.
        _eligibleForClick = false;
        data.Dragging = true;
        GameObject* press = _pressObject.Get();
        // An object that handles both the press and the drag keeps its press and gets OnPointerUp
        // at the real release.
        if (press != nullptr && press != drag) {
            // The drag takes the touch over: the pressed control lets go.
            Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerUp(data); });
            _pressObject = nullptr;
        }
        Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(data); });
    }
    // The move that begins the drag also sends OnDrag. The drag object is fetched again because
    // OnBeginDrag may have destroyed it.
    if (_dragging) {
        Send<IDragHandler>(_dragObject.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::PointerUp(Vector2 screen) {
    _screenPosition = screen;
    if (!_down) {
        return;
    }
    // Cleared before the handlers run: inside them IsPointerDown() is already false, while
    // IsDragging() still tells whether this touch dragged.
    _down = false;
    if (_pressCanvas) {
        PointerEventData data = MakeData(screen);
        if (GameObject* press = _pressObject.Get()) {
            Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerUp(data); });
            if (_eligibleForClick) {
                // The raycast is repeated after OnPointerUp, so it sees whatever that handler
                // changed. The nearest click handler under the release point must be the pressed
                // object; if the press went to an object without a click handler, an ancestor that
                // has one gets no click.
                Graphic* hit = RaycastScreen(screen);
                GameObject* clickObject =
                    hit != nullptr ? FindHandler<IPointerClickHandler>(&hit->GetGameObject())
                                   : nullptr;
                if (clickObject == press) {
                    Send<IPointerClickHandler>(
                        press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
                }
            }
        }
        if (_dragging) {
            Send<IDragHandler>(_dragObject.Get(), [&](IDragHandler& h) { h.OnEndDrag(data); });
        }
    }
    _dragging = false;
    _eligibleForClick = false;
    _pressObject = nullptr;
    _dragObject = nullptr;
    _pressCanvas = nullptr;
}

void EventSystem::SetFocused(InputField* field) {
    InputField* previous = _focused.Get();
    if (previous == field) {
        return;
    }
    // Stored before the previous field is ended. That field calls ClearFocus on itself, which then
    // no longer matches and leaves the new focus in place; in the other order the new field's
    // focus would depend on what its listeners do.
    _focused = field;
    if (previous != nullptr && previous->IsFocused()) {
        previous->DeactivateInputField();
    }
}

void EventSystem::ClearFocus(InputField* field) {
    // A field that has already lost the focus to another cannot clear it for the new one.
    if (_focused.Get() == field) {
        _focused = nullptr;
    }
}

bool EventSystem::KeysCaptured() const {
    for (const IKeyCapture* capture : _captures) {
        if (capture->CapturesKeys()) {
            return true;
        }
    }
    return false;
}

// Adding the same capture twice keeps one entry. The list holds plain pointers, so a capture has
// to be removed before it is destroyed.
void EventSystem::AddKeyCapture(IKeyCapture* capture) {
    if (std::find(_captures.begin(), _captures.end(), capture) == _captures.end()) {
        _captures.push_back(capture);
    }
}

void EventSystem::RemoveKeyCapture(IKeyCapture* capture) {
    _captures.erase(std::remove(_captures.begin(), _captures.end(), capture), _captures.end());
}

// Does not touch _showRing: a hidden ring stays hidden until a key is pressed.
void EventSystem::SetNavigationFocus(Selectable* selectable) {
    _navFocus = selectable;
}

void EventSystem::Navigate(UiKey key) {
    NavDirection direction{};
    bool submit = false;
    switch (key) {
        case UiKey::Up:
            direction = NavDirection::Up;
            break;
        case UiKey::Down:
            direction = NavDirection::Down;
            break;
        case UiKey::Left:
            direction = NavDirection::Left;
            break;
        case UiKey::Right:
            direction = NavDirection::Right;
            break;
        case UiKey::Enter:
        case UiKey::Space:
            submit = true;
            break;
        // Other keys leave before _keysTaken is touched, so they remain free for the rest of the
        // game.
        default:
            return;
    }
    const std::vector<Selectable*> candidates = Navigation::Candidates();
    Selectable* current = _navFocus.Get();
    if (current == nullptr || !Navigation::IsReachable(*current)) {
        // The first key shows where the focus is rather than acting blind.
        _navFocus = Navigation::First(candidates);
        // When First finds no control there is no ring, and the key does not count as taken.
        _showRing = _navFocus.Get() != nullptr;
        _keysTaken = _keysTaken || _showRing;
        return;
    }
    _keysTaken = true;
    // After a touch has hidden the ring, the first key only shows it again: one Down reveals the
    // focus, a second Down moves it.
    if (!_showRing) {
        _showRing = true;
        return;
    }
    // No pointer is involved, so the control's centre stands in for the touch. Only OnPointerClick
    // is sent, without a press or release around it.
    if (submit) {
        PointerEventData data;
        const RectLayout layout = UiLayout::Compute(current->GetGameObject());
        data.Position = data.PressPosition = layout.CanvasBounds().Center();
        data.ScreenPosition = Navigation::ScreenRect(*current).Center();
        data.PressCanvas = layout.Owner;
        Send<IPointerClickHandler>(&current->GetGameObject(),
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        return;
    }
    // The control may use the direction itself, in which case the focus stays where it is.
    if (current->TakeNavigation(direction)) {
        return;
    }
    // With no neighbour that way the focus stays too, yet the key still counts as taken.
    if (Selectable* next = Navigation::Next(*current, direction, candidates)) {
        _navFocus = next;
    }
}

void EventSystem::Scroll(Vector2 screen, float notches) {
    Graphic* hit = RaycastScreen(screen);
    GameObject* handler =
        hit != nullptr ? FindHandler<IScrollHandler>(&hit->GetGameObject()) : nullptr;
    Send<IScrollHandler>(handler, [&](IScrollHandler& h) { h.OnScroll(notches); });
}

void EventSystem::DrawFocusRing(Renderer2D& renderer) const {
    Selectable* focus = _navFocus.Get();
    if (!_showRing || focus == nullptr || KeysCaptured() || !Navigation::IsReachable(*focus)) {
        return;
    }
    const Rect r = Navigation::ScreenRect(*focus);
    // Sized by the screen, so it reads the same in every window; a bright band between dark
    // edges shows on light and dark backgrounds alike.
    const float unit = std::max(1.0f, std::round(UiScreen::Size().y / 960.0f));
    // A window 1920 pixels high gives unit 2 and a gap of 6; any height under 1440 gives unit 1
    // and a gap of 3.
    const float gap = 3.0f * unit;
    // The band's outer edge lies outset pixels outside the control and its thickness grows
    // inwards. The side strips are shortened at both ends so that the corners are not painted
    // twice.
    auto frame = [&](float outset, float thickness, Color color) {
        const float x0 = r.x - outset;
        const float y0 = r.y - outset;
        const float w = r.width + 2.0f * outset;
        const float h = r.height + 2.0f * outset;
        renderer.FillRect({x0, y0, w, thickness}, color);
        renderer.FillRect({x0, y0 + h - thickness, w, thickness}, color);
        renderer.FillRect({x0, y0 + thickness, thickness, h - 2.0f * thickness}, color);
        renderer.FillRect({x0 + w - thickness, y0 + thickness, thickness, h - 2.0f * thickness},
                          color);
    };
    // At unit 1 the dark band covers 10 to 1 pixels outside the control and the bright one 9 to 2,
    // leaving a dark edge one pixel wide on both sides. The bright band has to be drawn second.
    frame(gap + 7.0f * unit, 9.0f * unit, Color::Hex(0x1E2352));
    frame(gap + 6.0f * unit, 7.0f * unit, Color::Hex(0xFFD54A));
}

}  // namespace eng::ui
