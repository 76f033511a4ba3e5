/*
 * Declares the abstract contract through which a page's state, rectangle and awaitable open and
 * close are reached without knowing its concrete class.
 */
#pragma once

#include "async/Task.h"
#include "common/UIState.h"

namespace eng::ui {
class RectTransform;
}

// A panel as the panel switcher sees it.
class IUIState {
  public:
    // Lets a panel be deleted correctly through this interface.
    virtual ~IUIState() = default;
    virtual UIState GetState() const = 0;
    virtual void SetState(UIState state) = 0;
    virtual eng::ui::RectTransform* GetRect() const = 0;
    virtual void SetRect(eng::ui::RectTransform* rect) = 0;
    virtual eng::Task<void> Open() = 0;
    virtual eng::Task<void> Close() = 0;
};
