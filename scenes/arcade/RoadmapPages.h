#pragma once

#include <string>
#include <vector>

namespace eng {
class GameObject;
}

// The roadmap's page templates and its tail, registered as prefabs. Every page holds ten level
// dots (a multiple of five, so the boss marks fall on the boss levels).
class RoadmapPages {
  public:
    static constexpr int DOTS = 10;
    static constexpr float PAGE_HEIGHT = 1700.0f;
    static constexpr float TAIL_HEIGHT = 620.0f;
    static constexpr const char* TAIL = "RoadmapTail";

    // Registers the tail and the templates (again is harmless); returns the templates' names.
    static std::vector<std::string> Register();
};
