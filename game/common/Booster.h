#pragma once

#include <string_view>

// The four boosters; a booster's inventory key is its name.
enum class Booster : int { Destroy = 0, Upgrade = 1, Reroll = 2, Slime = 3 };

inline constexpr int BOOSTER_COUNT = 4;

inline const char* BoosterName(Booster booster) {
    switch (booster) {
        case Booster::Destroy:
            return "Destroy";
        case Booster::Upgrade:
            return "Upgrade";
        case Booster::Reroll:
            return "Reroll";
        case Booster::Slime:
            return "Slime";
    }
    return "Destroy";
}
