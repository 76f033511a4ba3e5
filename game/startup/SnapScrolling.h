#pragma once

#include <functional>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"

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
