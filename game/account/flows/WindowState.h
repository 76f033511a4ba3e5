#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "account/flows/CodeAcceptGate.h"
#include "account/flows/Context.h"
#include "account/flows/HandlerList.h"
#include "account/flows/IState.h"
#include "account/flows/LiteStateMachine.h"
#include "account/flows/ResourceAssetProvider.h"
#include "account/flows/ResourceAssets.h"
#include "account/net/ResponseContext.h"
#include "account/ui/Form.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/TimerButtonWidget.h"
#include "account/ui/VelmoraIdentityCanvas.h"
#include "account/ui/VelmoraIdentityRuntime.h"
#include "account/ui/VelmoraLocalization.h"
#include "account/ui/VerificationCodeWidget.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "ui/Button.h"
#include "ui/InputField.h"

namespace VelmoraID {

// The common opening and closing of the states that show a window: entering shows the loading
// indicator, loads the window resource, puts a copy under the module's root (named after the
// resource), lets the state attach its handlers and show the first form, and hides the
// indicator. Leaving detaches the handlers, forgets the resource and destroys the copy.
// A missing resource is logged and the indicator hidden; the state then has no window.
template <class TWindow>
class WindowState : public IState {
  public:
    eng::Task<void> Enter(Context& context) override {
        auto self = shared_from_this();  // this state may be left and dropped while it loads
        _context = &context;
        eng::Ref<VelmoraIdentityCanvas> canvas = context.VelmoraIdentityCanvas;
        if (canvas) {
            canvas->ShowLoadingProcessManual();
        }
        _loading = true;
        auto asset = co_await _provider.LoadAsync(std::string(_resource));
        _loading = false;
        if (_exited) {
            co_return;  // left while loading: no window for a state that is gone
        }
        TWindow* window = asset ? Create(*asset, context) : nullptr;
        if (window == nullptr) {
            eng::Log::Error("The account window " + std::string(_resource) + " cannot be shown");
        } else {
            _window = window;
            Attach(*window);
        }
        if (canvas) {
            canvas->HideLoadingProcessManual();
        }
    }

    eng::Task<void> Exit() override {
        _exited = true;
        if (_loading) {
            // The next state shows the indicator again if it needs it.
            if (auto* canvas = Canvas()) {
                canvas->HideLoadingProcessManual();
            }
        }
        _handlers.Clear();
        _provider.Unload();
        if (auto* window = _window.Get()) {
            eng::GameObject::Destroy(&window->GetGameObject());
        }
        return eng::CompletedTask();
    }

    TWindow* WindowComponent() const { return _window.Get(); }

  protected:
    explicit WindowState(std::string_view resource) : _resource(resource) {}

    // Attach the handlers (through Handlers()) and show the first form.
    virtual void Attach(TWindow& window) = 0;

    HandlerList& Handlers() { return _handlers; }
    Context* StateContext() const { return _context; }
    // The moves to the other windows; all empty without a context.
    Context::Moves Navigation() const {
        return _context != nullptr ? _context->Navigation : Context::Moves{};
    }
    VelmoraIdentityCanvas* Canvas() const {
        return _context != nullptr ? _context->VelmoraIdentityCanvas.Get() : nullptr;
    }
    bool IsExited() const { return _exited; }
    // This state as its own type, for handlers and routines that keep it alive.
    template <class TState>
    std::shared_ptr<TState> Self() {
        return std::static_pointer_cast<TState>(shared_from_this());
    }
    template <class TState>
    std::weak_ptr<TState> WeakSelf() {
        return Self<TState>();
    }

    // Starts `routine` on this state at every click, while the state lives and is attached.
    template <class TState>
    void BindClick(eng::ui::Button* button, eng::Task<void> (TState::*routine)()) {
        if (button == nullptr) {
            return;
        }
        std::weak_ptr<TState> weak = WeakSelf<TState>();
        _handlers.Add(button, button->OnClick, [weak, routine] {
            if (auto self = weak.lock()) {
                ((*self).*routine)().Forget();
            }
        });
    }

    // The e-mailed-code form of registration and recovery: the accept button waits for a full
    // code and is checked again on every edit; the timer button resends.
    template <class TState>
    void BindCodeForm(TWindow& window, eng::Task<void> (TState::*accept)(),
                      eng::Task<void> (TState::*resend)()) {
        if (auto* widget = window.AcceptVerificationCodeLoadingWidget()) {
            if (auto* button = widget->Button()) {
                button->SetInteractable(false);
            }
            BindClick(widget->Button(), accept);
        }
        if (auto* code = window.VerificationCodeWidget()) {
            if (auto* input = code->VerificationCodeInputField()) {
                std::weak_ptr<TState> weak = WeakSelf<TState>();
                _handlers.Add(input, input->OnValueChanged, [weak](const std::string& text) {
                    auto self = weak.lock();
                    auto* current = self ? self->WindowComponent() : nullptr;
                    if (current != nullptr) {
                        UpdateCodeAcceptButton(current->AcceptVerificationCodeLoadingWidget(),
                                               text);
                    }
                });
            }
        }
        if (auto* timer = window.TimerButtonWidget()) {
            timer->SetPrefix(VelmoraLocalization::GetTranslation("resend-code-via"));
            timer->SetTextButton(VelmoraLocalization::GetTranslation("resend-code"));
            BindClick(timer->Button(), resend);
        }
    }

    // One form's request, the same in every window: the button waits and the form is locked
    // while `send` runs. Nothing when the state was left or the button or form went away
    // meanwhile. A refused request hands the form back (button ready, form interactable) before
    // the result is returned; after a success both stay as they are for the caller to move on.
    template <class T>
    eng::Task<std::optional<ResponseContext<T>>> SubmitForm(
        eng::Ref<LoadingButtonWidget> button, eng::Ref<Form> form,
        std::function<eng::Task<ResponseContext<T>>()> send) {
        auto self = shared_from_this();
        form->DisableInteractable();
        button->EnableWaitState();
        ResponseContext<T> result = co_await send();
        if (_exited || !button || !form) {
            co_return std::nullopt;
        }
        if (result.IsError) {
            button->DisableWaitState();
            form->EnableInteractable();
        }
        co_return result;
    }

    // Moves to a new empty state: closes the window.
    eng::Task<void> CloseWindow() {
        auto self = shared_from_this();
        if (auto* machine = _context != nullptr ? _context->LiteStateMachine : nullptr) {
            co_await machine->GoTo(std::make_shared<LiteStateMachine::StateEmpty>());
        }
    }

    // Shows the loading indicator while `move` (a facade move) runs.
    template <class F>
    eng::Task<void> WithLoading(F move) {
        auto self = shared_from_this();
        eng::Ref<VelmoraIdentityCanvas> canvas = Canvas();
        if (canvas) {
            canvas->ShowLoadingProcessManual();
        }
        co_await move();
        if (canvas) {
            canvas->HideLoadingProcessManual();
        }
    }

  private:
    TWindow* Create(const PrefabAsset& asset, Context& context) {
        auto* root = context.VelmoraIdRuntime.Get();
        if (root == nullptr) {
            return nullptr;
        }
        eng::GameObject* copy = asset.Instantiate(&root->GetGameObject());
        if (copy == nullptr) {
            return nullptr;
        }
        copy->SetName(_resource);
        auto* window = copy->GetComponent<TWindow>();
        if (window == nullptr) {
            eng::GameObject::Destroy(copy);
        }
        return window;
    }

    std::string_view _resource;
    ResourceAssetProvider<PrefabAsset> _provider;
    HandlerList _handlers;
    eng::Ref<TWindow> _window;
    Context* _context = nullptr;
    bool _exited = false;
    bool _loading = false;
};

}  // namespace VelmoraID
