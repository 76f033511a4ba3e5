#pragma once

#include <optional>
#include <vector>

#include "arcade/WindowData.h"
#include "core/Object.h"

class ArcadeBlock;

// The generator's result: the level's blocks in creation order (checked: a broken block goes
// away) and its window cell, if any.
struct GenerateData {
    std::vector<eng::Ref<ArcadeBlock>> Blocks;
    std::optional<::WindowData> WindowData;
};
