#pragma once

#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "ui/CanvasScaler.h"

namespace eng {
class Renderer2D;
}

namespace eng::ui {

struct RectLayout;
struct UiDrawContext;

// Root of a UI tree: its rectangle is the whole window, measured in canvas units by its scaler.
// Children draw in hierarchy order (later siblings on top); canvases draw by SortOrder (higher on
// top, equal orders in the order they were enabled) and take touches in the reverse order.
// Put a Canvas on a root object (a canvas below another canvas is laid out as a root of its own).
class Canvas : public Component {
  public:
    CanvasScaler Scaler;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    // Screen pixels per canvas unit for the current screen (UiScreen).
    float ScaleFactor() const;
    Vector2 CanvasSize() const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    Vector2 ReferenceToScreen(Vector2 referencePoint) const;
    Vector2 ScreenToReference(Vector2 screenPoint) const;
    Vector2 CanvasToReference(Vector2 canvasPoint) const;

    // Places the canvas in the world so that UI objects' world positions match what a camera
    // shows: the canvas centre sits at worldCenter and one canvas unit spans
    // worldUnitsPerCanvasUnit. Until called the canvas's own Transform is left alone (world =
    // canvas units about its centre).
    void SetWorldMapping(Vector2 worldCenter, float worldUnitsPerCanvasUnit);

    // Lays out every active rect below the canvas (drivers applied, Transforms written). The event
    // system lays out every canvas each frame after the update (RefreshAllLayouts), unless nothing
    // below any of them changed since (see Transform::ChangedBelow); drawing and touches lay out
    // as they walk.
    void RefreshLayout();
    // Draws the active hierarchy with canvas-group alpha and scroll-view clipping. Render phase
    // only; follows the renderer's screen size (UiScreen) first, and draws sliced borders at the
    // canvas scale (the renderer's slice scale is restored afterwards).
    void Draw(Renderer2D& renderer);

    // Active canvases in drawing order (lowest first).
    static const std::vector<Canvas*>& ActiveCanvases();
    static void DrawAll(Renderer2D& renderer);
    static void RefreshAllLayouts();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void ApplyWorldMapping();
    bool LayoutUnchanged();
    void RefreshNode(GameObject& object, const RectLayout& layout);
    void DrawNode(GameObject& object, const RectLayout& layout, float alpha,
                  UiDrawContext& context);

    int _sortOrder = 0;
    bool _mapsWorld = false;
    Vector2 _worldCenter{};
    float _worldScale = 1.0f;
    Vector2 _laidOutSize{-1.0f, -1.0f};
};

}  // namespace eng::ui
