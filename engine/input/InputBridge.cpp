/*
 * Passes each event in the frame's list on to whoever acts on it, in list order. Pointer, text,
 * wheel and key events go into the current ui::EventSystem, with keys and pad buttons first
 * translated to the interface's own key set. Focus, window size and quit go to static facades or
 * the current World and need no event system. The bridge keeps no state of its own: press and hold
 * tracking is done in InputEvents::Post before the list is read here.
 */
#include "input/InputBridge.h"

#include "core/World.h"
#include "input/InputEvents.h"
#include "platform/Application.h"
#include "ui/EventSystem.h"
#include "ui/UiScreen.h"

namespace eng {
namespace {

// Returns false and leaves `out` untouched for a key the interface has no use for, so OnInput
// injects nothing for it.
bool ToUiKey(KeyCode key, ui::UiKey& out) {
    switch (key) {
        case KeyCode::Backspace:
            out = ui::UiKey::Backspace;
            return true;
        case KeyCode::Delete:
            out = ui::UiKey::Delete;
            return true;
        case KeyCode::Enter:
            out = ui::UiKey::Enter;
            return true;
        case KeyCode::Left:
            out = ui::UiKey::Left;
            return true;
        case KeyCode::Right:
            out = ui::UiKey::Right;
            return true;
        case KeyCode::Home:
            out = ui::UiKey::Home;
            return true;
        case KeyCode::End:
            out = ui::UiKey::End;
            return true;
        case KeyCode::Up:
            out = ui::UiKey::Up;
            return true;
        case KeyCode::Down:
            out = ui::UiKey::Down;
            return true;
        case KeyCode::Space:
            out = ui::UiKey::Space;
            return true;
        default:
            return false;
    }
}

// The pad walks the interface as the arrows and Enter do.
bool PadToUiKey(PadButton button, ui::UiKey& out) {
    // Same contract as ToUiKey: `out` is written only when the result is true.
    switch (button) {
        case PadButton::DPadUp:
            out = ui::UiKey::Up;
            return true;
        case PadButton::DPadDown:
            out = ui::UiKey::Down;
            return true;
        case PadButton::DPadLeft:
            out = ui::UiKey::Left;
            return true;
        case PadButton::DPadRight:
            out = ui::UiKey::Right;
            return true;
        case PadButton::South:
            out = ui::UiKey::Enter;
            return true;
        default:
            return false;
    }
}

}  // namespace

void InputBridge::OnInput() {
    // Looked up once for the whole pass. With no event system the interface events are dropped,
    // while focus, resize and quit below still take effect.
    ui::EventSystem* ui = ui::EventSystem::HasCurrent() ? &ui::EventSystem::Current() : nullptr;
    for (const PlatformEvent& e : _events.Events()) {
        switch (e.Type) {
            case PlatformEventType::TouchDown:
                // No check for a stray move or release is needed here: Post keeps those out of the
                // list when no touch is down.
                if (ui != nullptr)
                    ui->InjectPointer(ui::PointerPhase::Down, e.Position);
                break;
            case PlatformEventType::TouchMove:
                if (ui != nullptr)
                    ui->InjectPointer(ui::PointerPhase::Move, e.Position);
                break;
            case PlatformEventType::TouchUp:
                if (ui != nullptr)
                    ui->InjectPointer(ui::PointerPhase::Up, e.Position);
                break;
            case PlatformEventType::TextInput:
                if (ui != nullptr)
                    ui->InjectText(e.Text());
                break;
            case PlatformEventType::KeyDown: {
                ui::UiKey key{};
                // Repeat is not tested, so a held arrow or Backspace injects a key again for each
                // repeat event, although InputEvents counts only the first as a press.
                if (ui != nullptr && ToUiKey(e.Key, key)) {
                    ui->InjectKey(key);
                }
                break;
            }
            case PlatformEventType::PadButtonDown: {
                ui::UiKey key{};
                if (ui != nullptr && PadToUiKey(e.Button, key)) {
                    ui->InjectKey(key);
                }
                break;
            }
            case PlatformEventType::Wheel:
                if (ui != nullptr)
                    ui->InjectScroll(e.Position, e.Value);
                break;
            // Listed without action because the interface takes no releases or axis values from
            // here; InputEvents has already folded them into its held state.
            case PlatformEventType::KeyUp:
            case PlatformEventType::PadButtonUp:
            case PlatformEventType::PadAxis:
            case PlatformEventType::PadAdded:
            case PlatformEventType::PadRemoved:
                break;
            case PlatformEventType::FocusGained:
                Application::SetFocus(true);
                break;
            case PlatformEventType::FocusLost:
                Application::SetFocus(false);
                break;
            case PlatformEventType::Resized:
                // Taken in list order, so pointer events after a resize in the same frame are
                // injected with the new size already set.
                ui::UiScreen::SetSize(static_cast<float>(e.Width), static_cast<float>(e.Height));
                break;
            case PlatformEventType::Quit:
                // Only raises a flag on the World, so the remaining events of this frame are still
                // handed out.
                if (World::HasCurrent())
                    World::Current().RequestQuit();
                break;
        }
    }
}

}  // namespace eng
