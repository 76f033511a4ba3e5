#pragma once

#include <functional>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "ui/IPointerClickHandler.h"
#include "ui/IScrollHandler.h"
#include "ui/Selectable.h"

class AgeOption;
namespace eng {
class GameObject;
namespace ui {
class RectTransform;
class ScrollView;
}  // namespace ui
}  // namespace eng

// The age wheel: a column of entries (a head entry, the ages _count … 1, a closing entry) on its
// own rectangle, the content of a scroll view. Flung faster than the threshold it coasts; slower,
// it eases onto the nearest entry; past either end it does not coast. Runs on the fixed step.
class SnapScrolling : public eng::Component {
  public:
    using Template = std::function<AgeOption*(eng::GameObject* parent)>;

    eng::Event<AgeOption*> OnAgeOptionChanged;

    int _count = 99;
    int _spaceSize = 5;
    float _snapSpeed = 3.0f;
    eng::ui::ScrollView* _scrollRect = nullptr;
    float _scrollVelocityThreshold = 400.0f;
    // Make the head entry, one age entry and the closing entry under the wheel.
    Template _headTemplate;
    Template _ageTemplate;
    Template _closingTemplate;
    // Height of an age entry, reference units.
    float _ageTemplateHeight = 120.0f;

    // The selected entry (the head entry until the wheel moves).
    AgeOption* GetCurrentElement() const;
    // Drag start (true) and end (false).
    void Scrolling(bool value);
    int SelectedIndex() const { return _selectedIndex; }
    // Puts the entry at index (clamped to the column) under the band at once.
    void SelectIndex(int index);
    // The entry whose rectangle holds the canvas point; -1 when none does.
    int IndexAt(eng::Vector2 canvasPoint) const;
    const std::vector<eng::Vector2>& PanelPositions() const { return _panelPositions; }

    void Awake() override;
    void FixedUpdate() override;

  private:
    int _selectedIndex = 0;
    eng::ui::RectTransform* _contentRect = nullptr;
    std::vector<AgeOption*> _ageOptions;
    std::vector<eng::Vector2> _panelPositions;
    bool _isScrolling = false;
    bool _sawDragging = false;
    eng::Vector2 _contentVector{0.0f, 0.0f};
};

// The wheel without dragging: on the wheel's view, the mouse wheel turns it one entry a notch, a
// click on an entry brings it under the band, and while the keys' focus is on it the up and down
// arrows turn it.
class SnapScrollingInput : public eng::ui::Selectable,
                           public eng::ui::IPointerClickHandler,
                           public eng::ui::IScrollHandler {
  public:
    SnapScrolling* _wheel = nullptr;

    void OnPointerClick(const eng::ui::PointerEventData& data) override;
    void OnScroll(float notches) override;
    bool TakeNavigation(eng::ui::NavDirection direction) override;

  private:
    // Wheels that report fractions of a notch add up to whole ones.
    float _notches = 0.0f;
};
