#pragma once

namespace eng::ui {

struct PointerEventData;

// Implemented by a component to take drags of touches that begin on its object or below it.
// Order for one touch: OnInitializePotentialDrag at the press; once the touch has moved the drag
// threshold, OnBeginDrag and then OnDrag on every move; OnEndDrag at the release. A touch that
// began a drag never clicks.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& data) {}
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace eng::ui
