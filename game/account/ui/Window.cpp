#include "account/ui/Window.h"

#include "account/ui/Form.h"
#include "async/Task.h"

namespace VelmoraID {
namespace {

// The window or a form may go away while a Hide or Show waits.
eng::Task<void> Switch(eng::Ref<Window> window, eng::Ref<Form> form, eng::Ref<Form> current,
                       eng::Ref<Form>* slot) {
    if (auto* shown = current.Get()) {
        co_await shown->Hide();
    }
    if (!window || !form) {
        co_return;
    }
    co_await form->Show();
    if (window && form) {
        *slot = form;
    }
}

}  // namespace

void Window::SetCurrentForm(Form* form) {
    if (form == nullptr) {
        return;
    }
    Switch(this, form, _currentForm, &_currentForm).Forget();
}

}  // namespace VelmoraID
