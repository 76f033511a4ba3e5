/*
 * Fetches translated texts from the localization service and puts a value into them.
 */
#include "rewards/RewardTexts.h"

#include "services/ILocalization.h"
#include "services/Services.h"

std::string RewardTexts::Translate(std::string_view term) {
    return eng::Services::Localization().Translate(term);
}

std::string RewardTexts::Format(std::string_view term, std::string_view value) {
    std::string text = Translate(term);
    const std::string::size_type at = text.find("{0}");
    // Only the first {0} is filled; a translation without one is returned unchanged, without the
    // value.
    if (at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

std::string RewardTexts::BoosterTitle(Booster booster) {
    return Translate(std::string(BoosterName(booster)) + "_loc");
}
