/*
 * Computes each object's rectangle and its matrix to canvas space, and gathers the canvas group
 * state that applies to it. Compute climbs to the nearest canvas and then builds the layouts from
 * there downwards, since a child needs its parent's finished layout. Group state can be built down
 * the tree with Combine or looked up from a single object with GroupsOf.
 */
#include "ui/UiLayout.h"

#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"

namespace eng::ui {

RectLayout UiLayout::Compute(GameObject& object) {
    if (Canvas* canvas = object.GetComponent<Canvas>()) {
        return ComputeRoot(*canvas);
    }
    GameObject* parent = object.Parent();
    if (parent == nullptr) {
        // Without a canvas above, the topmost object is laid out against a default layout.
        return ComputeChild(object, RectLayout{});
    }
    return ComputeChild(object, Compute(*parent));
}

RectLayout UiLayout::ComputeChild(GameObject& child, const RectLayout& parent) {
    RectLayout out;
    out.Owner = parent.Owner;
    float feedback = 1.0f;
    if (auto* rect = child.GetComponent<RectTransform>()) {
        // Runs before the transform is read below, so that the matrix uses the values as they
        // stand after the sync.
        out.Local = rect->SyncWith(parent.Local);
        feedback = rect->FeedbackScale();
    }
    const Transform& t = child.GetTransform();
    Vector3 scale = t.LocalScale();
    // The feedback scale enters only the matrix, so the object's stored scale stays as set.
    out.ToCanvas = parent.ToCanvas * Affine2D::Trs(t.LocalPosition().XY(), t.LocalRotationZ(),
                                                   {scale.x * feedback, scale.y * feedback});
    return out;
}

RectLayout UiLayout::ComputeRoot(Canvas& canvas) {
    Vector2 size = canvas.CanvasSize();
    RectLayout out;
    out.Owner = &canvas;
    out.Local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // Local space is centred and canvas space starts at the bottom left: for 800 by 600, the local
    // corner (-400, -300) maps to (0, 0).
    out.ToCanvas = Affine2D::Translation(size * 0.5f);
    if (auto* rect = canvas.GetComponent<RectTransform>()) {
        rect->DriveAsRoot(size);
    }
    return out;
}

GroupState UiLayout::Combine(const GroupState& parent, const GameObject& object) {
    auto* group = object.GetComponent<CanvasGroup>();
    if (group == nullptr || !group->IsEnabled()) {
        return parent;
    }
    // Ignoring the parents starts from a fresh state, but the group's own settings still apply.
    GroupState state = group->IgnoreParentGroups ? GroupState{} : parent;
    state.Alpha *= group->Alpha();
    state.Interactable = state.Interactable && group->Interactable;
    state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts;
    return state;
}

GroupState UiLayout::GroupsOf(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        auto* group = o->GetComponent<CanvasGroup>();
        if (group != nullptr && group->IsEnabled()) {
            state.Alpha *= group->Alpha();
            state.Interactable = state.Interactable && group->Interactable;
            state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts;
            // Breaks only after this group has been counted; for the same reason the canvas check
            // comes last, so a group on the canvas object itself still takes part.
            if (group->IgnoreParentGroups) {
                break;
            }
        }
        if (o->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return state;
}

Canvas* UiLayout::FindCanvas(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace eng::ui
