/*
 * Keeps the enabled canvases in sort order, lays out their object trees and draws them. Layout and
 * drawing both walk from the root rectangle down, computing each child's rectangle from its
 * parent's. RefreshAllLayouts skips the work while the recorded screen, safe area, canvas sizes
 * and change marks show nothing new. Drawing recomputes the rectangles as it goes and carries
 * alpha and clipping down the tree.
 */
#include "ui/Canvas.h"

#include <algorithm>

#include "core/GameObject.h"
#include "draw/Renderer2D.h"
#include "ui/Graphic.h"
#include "ui/InputField.h"
#include "ui/RatioFitter.h"
#include "ui/ScrollView.h"
#include "ui/UiDrawContext.h"
#include "ui/UiLayout.h"
#include "ui/UiScreen.h"

namespace eng::ui {
namespace {

// Ordered from lowest to highest sort order, so later entries paint over earlier ones. The
// pointers are not owned: OnEnable adds them and OnDisable must take them out.
std::vector<Canvas*> g_active;
// What the last layout of every canvas was made for: a new set of canvases, screen or safe area
// lays everything out again.
bool g_laidOut = false;
Vector2 g_laidOutScreen{};
Rect g_laidOutSafeArea{};

void Insert(Canvas* canvas) {
    g_laidOut = false;
    // After every canvas of the same or a lower order: equal orders keep their enable order.
    auto at = std::upper_bound(g_active.begin(), g_active.end(), canvas->SortOrder(),
                               [](int order, const Canvas* c) { return order < c->SortOrder(); });
    g_active.insert(at, canvas);
}

}  // namespace

void Canvas::SetSortOrder(int order) {
    _sortOrder = order;
    // A canvas that is not listed just stores the order, which Insert reads on enable. A listed
    // one moves behind its equals in the list, even if the order is the same, and so is drawn
    // after them.
    auto it = std::find(g_active.begin(), g_active.end(), this);
    if (it != g_active.end()) {
        g_active.erase(it);
        Insert(this);
    }
    g_laidOut = false;
}

float Canvas::ScaleFactor() const {
    return Scaler.ScaleFactor(UiScreen::Size());
}
Vector2 Canvas::CanvasSize() const {
    return Scaler.CanvasSize(UiScreen::Size());
}
Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    return Scaler.CanvasToScreen(p, UiScreen::Size());
}
Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
    return Scaler.ScreenToCanvas(p, UiScreen::Size());
}
Vector2 Canvas::ReferenceToScreen(Vector2 p) const {
    return Scaler.ReferenceToScreen(p, UiScreen::Size());
}
Vector2 Canvas::ScreenToReference(Vector2 p) const {
    return Scaler.ScreenToReference(p, UiScreen::Size());
}
Vector2 Canvas::CanvasToReference(Vector2 p) const {
    return Scaler.CanvasToReference(p, UiScreen::Size());
}

void Canvas::SetWorldMapping(Vector2 worldCenter, float worldUnitsPerCanvasUnit) {
    _mapsWorld = true;
    _worldCenter = worldCenter;
    _worldScale = worldUnitsPerCanvasUnit;
    ApplyWorldMapping();
}

// Runs again at each layout check, so a mapped canvas returns to its place if something moved it.
// Its z is kept.
void Canvas::ApplyWorldMapping() {
    if (!_mapsWorld) {
        return;
    }
    Transform& t = GetTransform();
    t.SetPosition({_worldCenter.x, _worldCenter.y, t.Position().z});
    t.SetLocalScale({_worldScale, _worldScale, 1.0f});
    t.SetLocalRotationZ(0.0f);
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    return g_active;
}

void Canvas::OnEnable() {
    Insert(this);
}

void Canvas::OnDisable() {
    std::erase(g_active, this);
    g_laidOut = false;
}

void Canvas::RefreshLayout() {
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    ApplyWorldMapping();
    RefreshNode(GetGameObject(), UiLayout::ComputeRoot(*this));
}

// Goes parent first, as a child's rectangle depends on its parent's; an inactive child is skipped
// with its whole subtree.
void Canvas::RefreshNode(GameObject& object, const RectLayout& layout) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.Child(i);
        if (child->ActiveInHierarchy()) {
            RefreshNode(*child, UiLayout::ComputeChild(*child, layout));
        }
    }
}

bool Canvas::LayoutUnchanged() {
    ApplyWorldMapping();  // marks the canvas when someone else moved it
    // The size comparison catches changes that leave the transforms alone, such as different
    // Scaler settings.
    return !GetTransform().ChangedBelow() && CanvasSize() == _laidOutSize;
}

void Canvas::RefreshAllLayouts() {
    // Nothing below any canvas changed since the last layout: it would write what is there.
    // Otherwise all are laid out, in order, as a canvas below another one is laid out by both.
    bool unchanged = g_laidOut && UiScreen::Size() == g_laidOutScreen &&
                     UiScreen::SafeArea() == g_laidOutSafeArea &&
                     !RatioFitter::AnyChangedSinceLayout();
    // Stops at the first changed canvas. The ones not reached still get their world mapping, from
    // RefreshLayout below.
    for (std::size_t i = 0; i < g_active.size() && unchanged; ++i) {
        unchanged = g_active[i]->LayoutUnchanged();
    }
    if (unchanged) {
        return;
    }
    // By index: nothing here enables or disables canvases, and the frame stays free of copies.
    for (std::size_t i = 0; i < g_active.size(); ++i) {
        g_active[i]->RefreshLayout();
    }
    // A separate pass, because a nested canvas is laid out more than once: marks are cleared after
    // the last layout, so that layout's own writes do not count as changes next time.
    for (std::size_t i = 0; i < g_active.size(); ++i) {
        Canvas& canvas = *g_active[i];
        canvas._laidOutSize = canvas.CanvasSize();
        canvas.GetTransform().ClearChanges();
    }
    RatioFitter::LaidOut();
    g_laidOutScreen = UiScreen::Size();
    g_laidOutSafeArea = UiScreen::SafeArea();
    g_laidOut = true;
}

void Canvas::Draw(Renderer2D& renderer) {
    if (!GetGameObject().ActiveInHierarchy() || !IsEnabled()) {
        return;
    }
    // Must come before ScaleFactor and ComputeRoot, since the canvas size derives from UiScreen.
    // If the size differs from the recorded one, the next RefreshAllLayouts lays everything out
    // again.
    UiScreen::SetSize(static_cast<float>(renderer.ScreenWidth()),
                      static_cast<float>(renderer.ScreenHeight()));
    UiDrawContext context{renderer, ScaleFactor(), UiScreen::Size().y};
    // Sliced borders are authored in reference pixels: scale them with the canvas.
    float sliceScale = renderer.SliceScale();
    renderer.SetSliceScale(context.Scale);
    DrawNode(GetGameObject(), UiLayout::ComputeRoot(*this), 1.0f, context);
    // Restored so that sprites drawn after the canvas keep their own slice scale.
    renderer.SetSliceScale(sliceScale);
}

void Canvas::DrawNode(GameObject& object, const RectLayout& layout, float alpha,
                      UiDrawContext& context) {
    // The two flags are just filler for the state, as drawing reads the alpha alone.
    alpha = UiLayout::Combine(GroupState{alpha, true, true}, object).Alpha;
    if (alpha <= 0.0f) {
        return;  // invisible, and so is everything below
    }
    // Remembered instead of handled in the loop, because their work belongs around or after the
    // children. If there are several, the last enabled one counts.
    ScrollView* scroll = nullptr;
    InputField* field = nullptr;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (g->IsActiveAndEnabled()) {
                g->Draw(context, layout, alpha);
            }
        } else if (auto* s = dynamic_cast<ScrollView*>(c); s != nullptr && s->IsEnabled()) {
            scroll = s;
        } else if (auto* f = dynamic_cast<InputField*>(c); f != nullptr && f->IsEnabled()) {
            field = f;
        }
    }
    // Pushed after the object's own graphics, so a scroll view's background is not cut by its own
    // clip, while its children are.
    if (scroll != nullptr) {
        context.Renderer.PushClip(context.ToScreen(scroll->ClipBounds(layout)));
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.Child(i);
        if (child->ActiveInHierarchy()) {
            DrawNode(*child, UiLayout::ComputeChild(*child, layout), alpha, context);
        }
    }
    // Drawn after the children so that they do not cover the caret, and before the clip is popped.
    if (field != nullptr) {
        field->DrawCaret(context, alpha);
    }
    // Tests the same pointer as the push, with no return in between, so pushes and pops stay
    // paired.
    if (scroll != nullptr) {
        context.Renderer.PopClip();
    }
}

void Canvas::DrawAll(Renderer2D& renderer) {
    for (std::size_t i = 0; i < g_active.size(); ++i) {
        g_active[i]->Draw(renderer);
    }
}

}  // namespace eng::ui
