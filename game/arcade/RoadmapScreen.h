#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"
#include "shell/panels/BasePanel.h"
#include "shell/panels/PanelListeners.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
namespace ui {
class Button;
class RectTransform;
class ScrollView;
class Text;
}  // namespace ui
}  // namespace eng
class CloudBlocker;
class GameArcade;
class RoadmapElement;
class RoadmapLevelBtn;

// The arcade's level map: pages of level dots stacked upward from the tail, boss marks, completed
// dots and the mascot on the last completed level; scrolls to the player's place when it opens
// and starts the next level on play.
class RoadmapScreen : public BasePanel {
  public:
    static constexpr int JUMP_MS = 1000;
    // One jump of height 1 world unit: 100 reference pixels of the interface.
    static constexpr float JUMP_ARC = 100.0f;
    static constexpr float OPENING_DECELERATION = 10.0f;
    static constexpr float RESTING_DECELERATION = 0.2f;
    static constexpr float OPENING_SPEED = 5000.0f;

    eng::ui::Button* _playNextLvl = nullptr;
    eng::ui::Button* _return = nullptr;
    // Registered prefab of the path's bottom end.
    std::string _tail;
    eng::Transform* _targetPoint = nullptr;
    // Where the pages go, stretched over the scroll view's content; they stack upward from the
    // tail at its bottom. The mascot has its own layer above it.
    eng::ui::RectTransform* _parent = nullptr;
    eng::ui::RectTransform* _catTransform = nullptr;
    eng::ui::RectTransform* _catStartPoint = nullptr;
    eng::ui::Text* _currentLvlText = nullptr;
    // Registered prefabs of the page templates, used in a cycle; each holds a RoadmapElement.
    std::vector<std::string> _elementPfbs;
    std::vector<eng::Ref<eng::GameObject>> _elements;
    std::vector<RoadmapLevelBtn*> _dots;
    eng::Animator* _catAnimator = nullptr;
    GameArcade* _gameArcade = nullptr;
    BasePanel* _mainMenu = nullptr;
    eng::ui::ScrollView* _scrollRect = nullptr;
    CloudBlocker* _bloker = nullptr;
    int _roadmapElementCount = 5;
    int CurrentRoadmapID = 0;
    int FirstRoadmapId = 0;
    int TobikStartPose = 0;

    // The dot the mascot jumped to last (null: it stands at the start point).
    RoadmapLevelBtn* MascotDot() const { return _catDot; }

    // Dots per page: those of the first template.
    int DotsPerPage();
    eng::Task<void> Open() override;
    eng::Task<void> Close() override;
    void GenerateRoadmap();
    void Play();
    eng::Task<void> OpenLevel(int level, bool boss);
    eng::Task<void> Return();
    void ScrollStopper(eng::Vector2 position);

  private:
    static int CurrentLevel();
    eng::GameObject* AddPage(const std::string& prefab);
    eng::Task<void> JumpTo(RoadmapLevelBtn& dot);
    void PlaceMascot(eng::ui::RectTransform& under);
    void StopScroll();

    PanelListeners _listeners;
    RoadmapLevelBtn* _catDot = nullptr;
    int _dotsPerPage = -1;
    float _stackHeight = 0.0f;
    std::uint64_t _scrollListener = 0;
    bool _scrollListening = false;
};
