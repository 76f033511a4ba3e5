#include "startup/SnapScrolling.h"

#include <algorithm>
#include <cmath>

#include "startup/AgeOption.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"

void SnapScrolling::Awake() {
    _contentRect = GetComponent<eng::ui::RectTransform>();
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
        option->SetAge(_count + 1 - i);
        auto* rect = option->GetComponent<eng::ui::RectTransform>();
        const float y = previousY + step;
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
        previousY = y;
        _ageOptions[static_cast<std::size_t>(i)] = option;
        _panelPositions[static_cast<std::size_t>(i)] = {-rect->AnchoredPosition().x, -y};
    }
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
    if (!_isScrolling && (y >= _panelPositions.front().y || y <= _panelPositions.back().y)) {
        _scrollRect->Inertia = false;
    }

    int nearest = 0;
    float best = std::fabs(y - _panelPositions[0].y);
    for (std::size_t j = 1; j < _panelPositions.size(); ++j) {
        const float distance = std::fabs(y - _panelPositions[j].y);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(j);
        }
    }
    if (nearest != _selectedIndex) {
        _selectedIndex = nearest;
        OnAgeOptionChanged.Raise(_ageOptions[static_cast<std::size_t>(nearest)]);
    }

    const float v = std::fabs(_scrollRect->Velocity().y);
    if (_isScrolling) {
        return;
    }
    if (v < _scrollVelocityThreshold) {
        _scrollRect->Inertia = false;
    } else if (v > _scrollVelocityThreshold) {
        return;
    }
    const float t = std::clamp(_snapSpeed * eng::Time::FixedDeltaTime(), 0.0f, 1.0f);
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    const float target = _panelPositions[static_cast<std::size_t>(_selectedIndex)].y;
    const float newY = s * target + (1.0f - s) * y;
    _contentRect->SetAnchoredPosition({_contentVector.x, newY});
    _contentVector.y = newY;
}
