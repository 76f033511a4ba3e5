/*
 * Finds the graphic under a canvas point by walking the canvas's object tree depth first. Each
 * step computes the child's layout from its parent's and passes the group state and clip rectangle
 * down by value, so siblings do not affect each other. The result is kept in one field that later
 * matches overwrite.
 */
#include "ui/UiRaycaster.h"

#include <algorithm>

#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/Graphic.h"
#include "ui/ScrollView.h"
#include "ui/UiLayout.h"

namespace eng::ui {
namespace {

struct Walk {
    Vector2 point;
    Graphic* hit = nullptr;

    // A parent is tested before its children and earlier siblings before later ones, so the last
    // match is the top-most one.
    void Visit(GameObject& object, const RectLayout& layout, GroupState groups, bool clipped,
               Rect clip) {
        groups = UiLayout::Combine(groups, object);
        ScrollView* scroll = nullptr;
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* c = object.ComponentAt(i);
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                if (groups.BlocksRaycasts && g->RaycastTarget && g->IsActiveAndEnabled() &&
                    layout.ContainsCanvasPoint(point)) {
                    hit = g;
                }
            } else if (auto* s = dynamic_cast<ScrollView*>(c); s != nullptr && s->IsEnabled()) {
                scroll = s;
            }
        }
        if (scroll != nullptr) {
            Rect view = scroll->ClipBounds(layout);
            clip = clipped ? UiRaycaster::Intersect(clip, view) : view;
            clipped = true;
        }
        // The clip cuts off only the children: this object's own graphics were tested above, and
        // the ancestors' clips already contained the point.
        if (clipped && !clip.Contains(point)) {
            return;  // nothing below is visible here
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            GameObject* child = object.Child(i);
            if (child->ActiveInHierarchy()) {
                Visit(*child, UiLayout::ComputeChild(*child, layout), groups, clipped, clip);
            }
        }
    }
};

}  // namespace

Rect UiRaycaster::Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    // Clamping at zero turns a gap into an empty size: spans 0 to 10 and 20 to 25 give x0 = 20, x1
    // = 10 and width 0, not -10.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Graphic* UiRaycaster::Raycast(Canvas& canvas, Vector2 canvasPoint) {
    GameObject& root = canvas.GetGameObject();
    if (!root.ActiveInHierarchy() || !canvas.IsEnabled()) {
        return nullptr;
    }
    Walk walk{canvasPoint};
    walk.Visit(root, UiLayout::ComputeRoot(canvas), GroupState{}, false, Rect{});
    return walk.hit;
}

}  // namespace eng::ui
