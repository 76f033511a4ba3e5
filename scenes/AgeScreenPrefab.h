#pragma once

class NeutralAgeScreenManager;
namespace eng {
class GameObject;
}

// The age gate's screen: a canvas of its own above the game with the wheel of ages and the apply
// button. Built inactive; the caller adds what rides on it (the start-up orchestrator) and wakes
// it.
class AgeScreenPrefab {
  public:
    static constexpr int SORT_ORDER = 50;
    static constexpr float ENTRY_HEIGHT = 100.0f;

    static NeutralAgeScreenManager& Build();
};
