/*
 * Places an arcade level's blocks and window on their cells and removes them again. Configure
 * takes over the block references and MoveToGrid sets each position from the block's own pose, so
 * a block needs its data before it comes here.
 */
#include "arcade/CustomGrid.h"

#include "arcade/ArcadeBlock.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/Transform.h"

eng::Vector3 CustomGrid::CellPosition(Vector2Int cell) const {
    // With the default spacing and no offset, cell (2, 3) lies at (2.30, 2.16).
    return {_offset.x + _gridHorizontalOffset * static_cast<float>(cell.x),
            _offset.y + _gridVerticalOffset * static_cast<float>(cell.y), _offset.z};
}

void CustomGrid::Configure(const std::vector<eng::Ref<ArcadeBlock>>& blocks) {
    _curentBlocks = blocks;
    MoveToGrid();
}

void CustomGrid::MoveToGrid() {
    for (const eng::Ref<ArcadeBlock>& ref : _curentBlocks) {
        ArcadeBlock* block = ref.Get();
        if (block == nullptr) {
            continue;
        }
        eng::Transform& t = block->GetTransform();
        if (_parent != nullptr && t.Parent() != _parent) {
            t.SetParent(_parent, false);
        }
        t.SetLocalPosition(CellPosition(block->CurrentData().pose));
    }
}

void CustomGrid::SetWindow(const WindowData& window) {
    // This only drops the references; destroying the old window object is the work of Clear, so
    // call that first when it should go.
    Window.clear();
    eng::GameObject* object = eng::Resources::Instantiate(
        _windowPfb, _parent != nullptr ? &_parent->Owner() : &GetGameObject());
    if (object == nullptr) {
        eng::Log::Error("No window prefab " + _windowPfb);
        return;
    }
    object->GetTransform().SetLocalPosition(CellPosition(window.Poses));
    Window.push_back(object);
}

void CustomGrid::Clear() {
    for (const eng::Ref<eng::GameObject>& ref : Window) {
        eng::GameObject* window = ref.Get();
        if (window != nullptr) {
            eng::GameObject::DestroyImmediate(window);
        }
    }
    Window.clear();
    for (const eng::Ref<ArcadeBlock>& ref : _curentBlocks) {
        ArcadeBlock* block = ref.Get();
        if (block != nullptr) {
            // Bypasses DestroyBlock, so OnBlockDestroy is not raised and clearing the wall can't
            // complete the level.
            eng::GameObject::DestroyImmediate(&block->GetGameObject());
        }
    }
    _curentBlocks.clear();
}
