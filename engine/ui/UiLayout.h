#pragma once

#include "ui/GroupState.h"
#include "ui/RectLayout.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Canvas;

// Layout of the UI hierarchy. Positions are stored once, in the Transform (the pivot's position in
// the parent's pivot space), so world-space tweens of UI objects keep working; each layout writes
// the position that the anchors and anchored position give.
class UiLayout {
  public:
    // Layout of any object, computed up from its canvas (an object outside every canvas gets the
    // layout of a zero rect at its transform).
    static RectLayout Compute(GameObject& object);
    // Layout of a child from its parent's layout (for walkers going down the tree).
    static RectLayout ComputeChild(GameObject& child, const RectLayout& parent);
    static RectLayout ComputeRoot(Canvas& canvas);
    // Canvas groups from the object up to its canvas (or to a group that ignores its parents).
    static GroupState GroupsOf(const GameObject& object);
    // Applies one object's canvas group (if any) on top of what its parents allow.
    static GroupState Combine(const GroupState& parent, const GameObject& object);
    // The nearest canvas at or above the object, or null.
    static Canvas* FindCanvas(const GameObject& object);
};

}  // namespace eng::ui
