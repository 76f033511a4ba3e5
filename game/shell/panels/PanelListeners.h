#pragma once

#include <functional>
#include <vector>

namespace eng::ui {
class Button;
class Slider;
}  // namespace eng::ui

// The listeners a panel connected to its controls, so that it can drop exactly those again.
// Listeners of others on the same controls (a button's tap sound) stay.
class PanelListeners {
  public:
    PanelListeners() = default;
    PanelListeners(const PanelListeners&) = delete;
    PanelListeners& operator=(const PanelListeners&) = delete;
    ~PanelListeners() { DisconnectAll(); }

    // A null control is skipped.
    void Connect(eng::ui::Button* button, std::function<void()> handler);
    void Connect(eng::ui::Slider* slider, std::function<void(float)> handler);
    // Controls already gone are skipped.
    void DisconnectAll();
    bool IsEmpty() const { return _disconnect.empty(); }

  private:
    std::vector<std::function<void()>> _disconnect;
};
