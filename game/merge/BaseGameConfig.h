#pragma once

#include <string_view>
#include <vector>

#include "merge/SphereData.h"

// The sphere catalogue: every rank's size, points and faces. Shared and read-only at play time.
class BaseGameConfig {
  public:
    int ObjectsCount = 0;
    float ScaleFactor = 1.0f;
    std::vector<SphereData> Spheres;
    std::vector<int> Points;

    // Authoring tool: rebuilds Spheres from ObjectsCount, ScaleFactor and Points. A missing point
    // value skips that rank with the error line "No Sprites".
    void GenerateObjects();

    // Reads the catalogue asset (JSON). Returns false and logs when it is not usable; the
    // catalogue is then left empty.
    bool LoadJson(std::string_view text);
    // The shared instance, loaded from "config/BaseGameConfig.json" on first use.
    static const BaseGameConfig& Shared();
    static BaseGameConfig& MutableShared();
};
