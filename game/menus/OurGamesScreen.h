#pragma once

#include <vector>

#include "menus/OurBtnData.h"
#include "shell/panels/BasePanel.h"

namespace eng::ui {
class Text;
}

// The panel that links to the maker's other games. Opened directly by its owner.
class OurGamesScreen : public BasePanel {
  public:
    eng::ui::Button* _return = nullptr;
    std::vector<OurBtnData> _btns;
    // Says so when a link cannot be opened on this system; optional.
    eng::ui::Text* _note = nullptr;

    // First frame: return closes, each game's button opens its store page.
    void Start() override;
};
