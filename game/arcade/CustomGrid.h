#pragma once

#include <string>
#include <vector>

#include "arcade/Vector2Int.h"
#include "arcade/WindowData.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class ArcadeBlock;

// The block grid of an arcade field: cell (x, y) lies at _offset + (x × horizontal offset,
// y × vertical offset) under the parent; row 0 is the bottom of the wall.
class CustomGrid : public eng::Component {
  public:
    Vector2Int _gridSize{8, 6};
    float _gridVerticalOffset = 0.72f;
    float _gridHorizontalOffset = 1.15f;
    eng::Transform* _parent = nullptr;
    eng::Vector3 _offset{};
    // The registered prefab placed at the window cell.
    std::string _windowPfb;
    std::vector<eng::Ref<eng::GameObject>> Window;

    Vector2Int GridSize() const { return _gridSize; }
    eng::Transform* Parent() const { return _parent; }
    const std::vector<eng::Ref<ArcadeBlock>>& Blocks() const { return _curentBlocks; }
    eng::Vector3 CellPosition(Vector2Int cell) const;

    // Adopts the list and places the blocks on their cells.
    void Configure(const std::vector<eng::Ref<ArcadeBlock>>& blocks);
    void MoveToGrid();
    // A new window list with one window object at the cell.
    void SetWindow(const WindowData& window);
    // Removes every window and block object at once and empties the block list.
    void Clear();

  private:
    std::vector<eng::Ref<ArcadeBlock>> _curentBlocks;
};
