#pragma once

#include <string>

namespace eng::ui {
class Button;
}

// One button of the other-games panel and the store pages it opens, or the place of this game.
struct OurBtnData {
    eng::ui::Button* Btn = nullptr;
    std::string AndroidUrl;
    // For the other platform's build; not opened here.
    std::string IosUrl;
    // A place of this game (eng::AdTargets); wins over the store pages.
    std::string Target;
};
