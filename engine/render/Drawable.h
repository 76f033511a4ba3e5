#pragma once

#include <cstdint>
#include <vector>

#include "core/Component.h"

namespace eng {

class Camera;
class Renderer2D;

// A component the render system draws in the world through the camera: sprite renderers and
// particle systems. Higher sorting orders draw on top; equal orders draw in creation order.
class Drawable : public Component {
  public:
    ~Drawable() override;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Increases with every drawable created; the tie-break of equal sorting orders.
    std::uint64_t CreationIndex() const { return _creationIndex; }

    // Draws this frame's picture; called in the render phase only, for active and enabled
    // drawables. Must not create or destroy objects.
    virtual void Draw(const Camera& camera, Renderer2D& renderer) = 0;

    // Every drawable that has woken, in no particular order (inactive ones included).
    static const std::vector<Drawable*>& All();

    void Awake() final;

  protected:
    Drawable();

  private:
    int _sortingOrder = 0;
    std::uint64_t _creationIndex;
    std::size_t _slot = static_cast<std::size_t>(-1);
};

}  // namespace eng
