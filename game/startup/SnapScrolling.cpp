/*
 * Builds a column of age entries and moves the whole column so that the chosen one comes to rest
 * at the centre of the view. Awake fills two parallel arrays, the entries and the content
 * positions that centre them. FixedUpdate derives the selection from the content's position,
 * raises the change event and eases towards the nearest entry. Clicks, wheel notches and
 * navigation go through SelectIndex, which just moves the content; the selection follows on the
 * next fixed step.
 */
#include "startup/SnapScrolling.h"

#include <algorithm>
#include <cmath>

#include "startup/AgeOption.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "ui/PointerEventData.h"
#include "ui/RectTransform.h"
#include "ui/UiLayout.h"
#include "ui/ScrollView.h"

void SnapScrolling::Awake() {
    _contentRect = GetComponent<eng::ui::RectTransform>();
    // One slot more than _count, because index 0 belongs to the head entry. A slot whose template
    // gives nothing stays null, so GetCurrentElement can return null for a valid index.
    _ageOptions.assign(static_cast<std::size_t>(_count) + 1, nullptr);
    _panelPositions.assign(static_cast<std::size_t>(_count) + 1, eng::Vector2{0.0f, 0.0f});
    if (_headTemplate) {
        _ageOptions[0] = _headTemplate(&GetGameObject());
        if (_ageOptions[0] != nullptr) {
            _ageOptions[0]->Age = 0;
        }
    }
    float previousY = 0.0f;
    if (_ageOptions[0] != nullptr) {
        previousY = _ageOptions[0]->GetComponent<eng::ui::RectTransform>()->AnchoredPosition().y;
    }
    const float step = _ageTemplateHeight + static_cast<float>(_spaceSize);
    for (int i = 1; i <= _count && _ageTemplate; ++i) {
        AgeOption* option = _ageTemplate(&GetGameObject());
        if (option == nullptr) {
            break;
        }
        // Ages run down as the index goes up: with _count 99, index 1 gets age 99 and index 99
        // gets age 1.
        option->SetAge(_count + 1 - i);
        auto* rect = option->GetComponent<eng::ui::RectTransform>();
        const float y = previousY + step;
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
        previousY = y;
        _ageOptions[static_cast<std::size_t>(i)] = option;
        // The negated entry position is the content position that brings this entry to the centre.
        // With a height of 100, spacing 5 and the head at 0, entry 2 lies at y 210 and its content
        // position is -210.
        _panelPositions[static_cast<std::size_t>(i)] = {-rect->AnchoredPosition().x, -y};
    }
    // Placed one step after the last age but kept out of both arrays, so it can be neither
    // selected nor found by IndexAt.
    if (_closingTemplate) {
        if (AgeOption* closing = _closingTemplate(&GetGameObject())) {
            auto* rect = closing->GetComponent<eng::ui::RectTransform>();
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, previousY + step});
        }
    }
}

AgeOption* SnapScrolling::GetCurrentElement() const {
    if (_selectedIndex < 0 || static_cast<std::size_t>(_selectedIndex) >= _ageOptions.size()) {
        return nullptr;
    }
    return _ageOptions[static_cast<std::size_t>(_selectedIndex)];
}

void SnapScrolling::Scrolling(bool value) {
    _isScrolling = value;
    if (value && _scrollRect != nullptr) {
        _scrollRect->Inertia = true;
    }
}

void SnapScrolling::FixedUpdate() {
    if (_contentRect == nullptr || _scrollRect == nullptr || _panelPositions.empty()) {
        return;
    }
    // The scroll view tells of drags by its state; the wheel follows its start and end.
    if (_scrollRect->IsDragging() != _sawDragging) {
        _sawDragging = _scrollRect->IsDragging();
        Scrolling(_sawDragging);
    }
    const float y = _contentRect->AnchoredPosition().y;
    // Positions fall from the head (front) to the last age (back), so these two tests mean at or
    // past either end.
    if (!_isScrolling && (y >= _panelPositions.front().y || y <= _panelPositions.back().y)) {
        _scrollRect->Inertia = false;
    }

    // The strict comparison below gives a tie to the lower index: halfway between 0 and -105,
    // index 0 stays selected.
    int nearest = 0;
    float best = std::fabs(y - _panelPositions[0].y);
    for (std::size_t j = 1; j < _panelPositions.size(); ++j) {
        const float distance = std::fabs(y - _panelPositions[j].y);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(j);
        }
    }
    // Runs during drags too, so listeners follow the wheel as it moves, and raises the event only
    // when the index changes.
    if (nearest != _selectedIndex) {
        _selectedIndex = nearest;
        OnAgeOptionChanged.Raise(_ageOptions[static_cast<std::size_t>(nearest)]);
    }

    const float v = std::fabs(_scrollRect->Velocity().y);
    if (_isScrolling) {
        return;
    }
    // Slow enough to snap: inertia is switched off so the scroll view's coasting does not work
    // against the easing below. A faster wheel returns and keeps coasting.
    if (v < _scrollVelocityThreshold) {
        _scrollRect->Inertia = false;
    } else if (v > _scrollVelocityThreshold) {
        return;
    }
    // Smoothstep of a fixed fraction, so each step covers the same share of the remaining
    // distance. With speed 3 and a step of 0.02 s, t is 0.06 and s about 0.0104: from y -50
    // towards 0 the next y is about -49.48. The clamp keeps a large speed or step from
    // overshooting.
    const float t = std::clamp(_snapSpeed * eng::Time::FixedDeltaTime(), 0.0f, 1.0f);
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    const float target = _panelPositions[static_cast<std::size_t>(_selectedIndex)].y;
    const float newY = s * target + (1.0f - s) * y;
    _contentRect->SetAnchoredPosition({_contentVector.x, newY});
    _contentVector.y = newY;
}

// Indexes outside the column are clamped, so -1 gives the head and 150 gives the last age. The
// content jumps without easing, and SelectedIndex() keeps its old value until the next
// FixedUpdate.
void SnapScrolling::SelectIndex(int index) {
    if (_contentRect == nullptr || _panelPositions.empty()) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(_panelPositions.size()) - 1);
    if (_scrollRect != nullptr) {
        // Remaining velocity would otherwise carry the content away from the position set below.
        _scrollRect->StopMovement();
    }
    _contentVector = _panelPositions[static_cast<std::size_t>(index)];
    _contentVector.x = _contentRect->AnchoredPosition().x;
    _contentRect->SetAnchoredPosition(_contentVector);
}

// Returns the first entry whose computed layout contains the point, or -1 when there is none;
// empty slots are skipped.
int SnapScrolling::IndexAt(eng::Vector2 canvasPoint) const {
    for (std::size_t i = 0; i < _ageOptions.size(); ++i) {
        if (_ageOptions[i] != nullptr && eng::ui::UiLayout::Compute(_ageOptions[i]->GetGameObject())
                                             .ContainsCanvasPoint(canvasPoint)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SnapScrollingInput::OnPointerClick(const eng::ui::PointerEventData& data) {
    if (_wheel == nullptr) {
        return;
    }
    if (const int index = _wheel->IndexAt(data.Position); index >= 0) {
        _wheel->SelectIndex(index);
    }
}

void SnapScrollingInput::OnScroll(float notches) {
    if (_wheel == nullptr || !IsInteractable()) {
        return;
    }
    // Fractions are collected until they make a whole notch: three events of 0.4 give 1.2, which
    // moves one entry and leaves 0.2. The cast cuts towards zero, so both directions behave alike.
    _notches += notches;
    const int whole = static_cast<int>(_notches);
    if (whole == 0) {
        return;
    }
    _notches -= static_cast<float>(whole);
    // Away from the player goes back up the column, towards the head entry.
    _wheel->SelectIndex(_wheel->SelectedIndex() - whole);
}

// Returns true for up and down even at an end of the column, where the clamp in SelectIndex leaves
// the wheel in place. Other directions return false.
bool SnapScrollingInput::TakeNavigation(eng::ui::NavDirection direction) {
    if (_wheel == nullptr ||
        (direction != eng::ui::NavDirection::Up && direction != eng::ui::NavDirection::Down)) {
        return false;
    }
    _wheel->SelectIndex(_wheel->SelectedIndex() +
                        (direction == eng::ui::NavDirection::Down ? 1 : -1));
    return true;
}
