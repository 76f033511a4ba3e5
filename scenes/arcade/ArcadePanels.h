#pragma once

namespace eng {
class GameObject;
}
class FailArcade;
class RoadmapScreen;
class WinArcadePanel;

// The arcade's panels over the canvas: the roadmap with its page templates, the win panel with
// its reward slots and the fail panel. Each is built inactive; the game scene wires their
// sessions and curtains.
class ArcadePanels {
  public:
    static RoadmapScreen& Roadmap(eng::GameObject* canvas);
    static WinArcadePanel& Win(eng::GameObject* canvas);
    static FailArcade& Fail(eng::GameObject* canvas);
};
