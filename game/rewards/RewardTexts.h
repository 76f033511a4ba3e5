#pragma once

#include <string>
#include <string_view>

#include "common/Booster.h"

// The translated texts the reward pieces show.
class RewardTexts {
  public:
    static std::string Translate(std::string_view term);
    // The term with {0} replaced by the value.
    static std::string Format(std::string_view term, std::string_view value);
    // A booster's name: the translation of its name followed by "_loc".
    static std::string BoosterTitle(Booster booster);
};
