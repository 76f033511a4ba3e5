/*
 * Lets keys or a pad move between controls by comparing rectangle centres in screen pixels.
 * Candidates gathers the controls that pass IsReachable; Next and First then pick one from such a
 * list without testing reachability again, so the list should be fresh when it is used. Nothing is
 * stored between calls: rectangles are laid out anew through ScreenRect, and the returned pointers
 * are plain, non-owning ones.
 */
#include "ui/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Graphic.h"
#include "ui/Selectable.h"
#include "ui/UiLayout.h"
#include "ui/UiScreen.h"

namespace eng::ui {
namespace {

// Climbs the parent chain, so a null object gives false and the ancestor itself counts as a match.
bool IsAtOrBelow(const GameObject* object, const GameObject& ancestor) {
    for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// How far a candidate is in the direction: distance along it plus twice the sideways offset,
// so a control in line wins over a nearer one off to the side. Negative: not in the direction.
float Score(Vector2 from, Vector2 to, NavDirection direction) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;  // screen: y down
    float along = 0.0f;
    float across = 0.0f;
    switch (direction) {
        case NavDirection::Up:
            along = -dy;
            across = dx;
            break;
        case NavDirection::Down:
            along = dy;
            across = dx;
            break;
        case NavDirection::Left:
            along = -dx;
            across = dy;
            break;
        case NavDirection::Right:
            along = dx;
            across = dy;
            break;
    }
    // Half a pixel of slack: controls in one row must not count as above one another.
    if (along <= 0.5f) {
        // Next skips negative scores, so -1 drops the candidate. Moving Down from (100, 100), a
        // control at (100, 200) scores 100 and one at (140, 150) scores 50 + 2 * 40 = 130, so the
        // farther one in line wins.
        return -1.0f;
    }
    return along + 2.0f * std::fabs(across);
}

}  // namespace

Rect Navigation::ScreenRect(const Selectable& selectable) {
    GameObject& object = selectable.GetGameObject();
    const RectLayout layout = UiLayout::Compute(object);
    if (layout.Owner == nullptr) {
        // Without a canvas there is no mapping to the screen; IsReachable turns the empty
        // rectangle down.
        return {};
    }
    const Rect bounds = layout.CanvasBounds();
    const Vector2 a = layout.Owner->CanvasToScreen({bounds.x, bounds.y});
    const Vector2 b =
        layout.Owner->CanvasToScreen({bounds.x + bounds.width, bounds.y + bounds.height});
    // Canvas y runs up and screen y down, so the lower-left corner maps to the larger screen y.
    // Taking minimum and absolute difference restores a top-left origin with positive size.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool Navigation::IsReachable(const Selectable& selectable) {
    // HasCurrent must be tested before Current is used below, and the cheap state checks spare the
    // layout and raycast.
    if (!selectable.IsActiveAndEnabled() || !selectable.IsInteractable() ||
        !EventSystem::HasCurrent()) {
        return false;
    }
    const Rect rect = ScreenRect(selectable);
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return false;
    }
    const Graphic* hit = EventSystem::Current().RaycastScreen(rect.Center());
    // The hit may be a child graphic such as the control's own label, hence the walk up from it.
    return hit != nullptr && IsAtOrBelow(&hit->GetGameObject(), selectable.GetGameObject());
}

std::vector<Selectable*> Navigation::Candidates() {
    std::vector<Selectable*> out;
    std::vector<Selectable*> found;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        // The buffer is reused, so it is emptied before it takes the next canvas's controls.
        found.clear();
        canvas->GetGameObject().GetComponentsInChildren<Selectable>(found);
        for (Selectable* selectable : found) {
            if (selectable->Navigable && IsReachable(*selectable)) {
                out.push_back(selectable);
            }
        }
    }
    return out;
}

Selectable* Navigation::Next(const Selectable& from, NavDirection direction,
                             const std::vector<Selectable*>& candidates) {
    const Vector2 start = ScreenRect(from).Center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* candidate : candidates) {
        if (candidate == &from) {
            continue;
        }
        const float score = Score(start, ScreenRect(*candidate).Center(), direction);
        // The strict comparison keeps the earlier candidate on a tie.
        if (score >= 0.0f && score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

// Returns null for an empty list; of equally distant candidates the earlier one stays.
Selectable* Navigation::First(const std::vector<Selectable*>& candidates) {
    const Vector2 centre{UiScreen::Size().x * 0.5f, UiScreen::Size().y * 0.5f};
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* candidate : candidates) {
        const float distance = Vector2::Distance(ScreenRect(*candidate).Center(), centre);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

}  // namespace eng::ui
