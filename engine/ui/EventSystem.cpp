#include "ui/EventSystem.h"

#include <cassert>
#include <utility>

#include "core/Component.h"
#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/CanvasScaler.h"
#include "ui/Graphic.h"
#include "ui/IDragHandler.h"
#include "ui/IPointerClickHandler.h"
#include "ui/IPointerDownHandler.h"
#include "ui/InputField.h"
#include "ui/UiRaycaster.h"
#include "ui/UiScreen.h"

namespace eng::ui {
namespace {

EventSystem* g_current = nullptr;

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
    std::vector<Ref<Component>> targets;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c) != nullptr) {
            targets.emplace_back(c);
        }
    }
    for (const Ref<Component>& target : targets) {
        Component* c = target.Get();
        if (c != nullptr && c->IsActiveAndEnabled()) {
            call(*dynamic_cast<I*>(c));
        }
    }
}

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

void EventSystem::OnInput() {
    ProcessInput();
}

void EventSystem::OnAfterUpdate() {
    Canvas::RefreshAllLayouts();
}

void EventSystem::ProcessInput() {
    // Input injected by handlers waits for the next pass, so a handler cannot loop us forever.
    _processing.clear();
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
                if (InputField* field = _focused.Get(); field != nullptr && field->IsFocused()) {
                    field->ProcessText(input.text);
                }
                break;
            case QueuedInput::Kind::Key:
                if (InputField* field = _focused.Get(); field != nullptr && field->IsFocused()) {
                    field->ProcessKey(input.key);
                }
                break;
        }
    }
    _processing.clear();
}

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
    if (_down) {
        return;  // touch 0 is already down: a repeated press changes nothing
    }
    _down = true;
    _dragging = false;
    _eligibleForClick = false;
    _pressObject = nullptr;
    _dragObject = nullptr;
    Canvas* canvas = nullptr;
    Graphic* hit = Raycast(screen, &canvas);
    _pressCanvas = canvas;
    GameObject* hitObject = hit != nullptr ? &hit->GetGameObject() : nullptr;
    EndFocusUnlessUnder(hitObject);
    if (hitObject == nullptr) {
        return;
    }
    PointerEventData data = MakeData(screen);
    _pressPosition = data.Position;
    _lastPosition = data.Position;
    data.PressPosition = data.Position;
    data.Delta = {};

    GameObject* press = PressHandlerFrom(hitObject);
    _pressObject = press;
    _eligibleForClick = press != nullptr;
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
    _lastPosition = data.Position;
    GameObject* drag = _dragObject.Get();
    if (drag != nullptr && !_dragging &&
        Vector2::Distance(data.Position, _pressPosition) >= DragThreshold) {
        _dragging = true;
        _eligibleForClick = false;
        data.Dragging = true;
        GameObject* press = _pressObject.Get();
        if (press != nullptr && press != drag) {
            // The drag takes the touch over: the pressed control lets go.
            Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerUp(data); });
            _pressObject = nullptr;
        }
        Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(data); });
    }
    if (_dragging) {
        Send<IDragHandler>(_dragObject.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::PointerUp(Vector2 screen) {
    _screenPosition = screen;
    if (!_down) {
        return;
    }
    _down = false;
    if (_pressCanvas) {
        PointerEventData data = MakeData(screen);
        if (GameObject* press = _pressObject.Get()) {
            Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerUp(data); });
            if (_eligibleForClick) {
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
    _focused = field;
    if (previous != nullptr && previous->IsFocused()) {
        previous->DeactivateInputField();
    }
}

void EventSystem::ClearFocus(InputField* field) {
    if (_focused.Get() == field) {
        _focused = nullptr;
    }
}

}  // namespace eng::ui
