#pragma once

#include <vector>

#include "core/Math.h"

namespace eng::ui {

class Selectable;

enum class NavDirection { Up, Down, Left, Right };

// Walking the interface without a pointer: the controls a tap could reach now, and the nearest
// one in a direction. "Reachable" means active, interactable and the top-most thing under its own
// centre, so a control behind a panel, a veil or the tutorial's dimmer is out.
class Navigation {
  public:
    static bool IsReachable(const Selectable& selectable);
    // Every reachable control the keys may walk onto (Navigable), canvases in drawing order.
    static std::vector<Selectable*> Candidates();
    // The control's rectangle in screen pixels (origin top-left, y down).
    static Rect ScreenRect(const Selectable& selectable);
    // The nearest candidate whose centre lies in the direction from `from`'s, favouring ones in
    // line with it; null when there is none.
    static Selectable* Next(const Selectable& from, NavDirection direction,
                            const std::vector<Selectable*>& candidates);
    // Where walking starts: the candidate nearest the screen's centre.
    static Selectable* First(const std::vector<Selectable*>& candidates);
};

}  // namespace eng::ui
