#pragma once

#include <memory>

#include "shell/panels/BasePanel.h"

namespace eng {
class Texture;
}

// The end screen of an endless game: score, record and the picture of the final glass, which the
// player can share.
class EndGame : public BasePanel {
public:
    // The picture of the field captured at the end of the game (owned by the panel from now on).
    void SetImage(std::shared_ptr<eng::Texture> texture);
    void SetScore(int score);

    eng::Task<void> Open() override;
};
