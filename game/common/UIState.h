/*
 * Gives each panel a fixed number and turns that number into a name.
 */
#pragma once

// Panel identifiers of the panel switcher.
enum class UIState : int {
    Menu = 0,
    Game = 1,
    // The value 2 belongs to no panel, so the numbers are not a gapless index: 13 panels span 0 to
    // 13.
    Setting = 3,
    Loading = 4,
    End = 5,
    Raiting = 6,
    OurGames = 7,
    BuyPopup = 8,
    RateUs = 9,
    DailyReward = 10,
    Roadmap = 11,
    WinArcade = 12,
    FailArcade = 13,
};

inline const char* UIStateName(UIState state) {
    switch (state) {
        case UIState::Menu:
            return "Menu";
        case UIState::Game:
            return "Game";
        case UIState::Setting:
            return "Setting";
        case UIState::Loading:
            return "Loading";
        case UIState::End:
            return "End";
        case UIState::Raiting:
            return "Raiting";
        case UIState::OurGames:
            return "OurGames";
        case UIState::BuyPopup:
            return "BuyPopup";
        case UIState::RateUs:
            return "RateUs";
        case UIState::DailyReward:
            return "DailyReward";
        case UIState::Roadmap:
            return "Roadmap";
        case UIState::WinArcade:
            return "WinArcade";
        case UIState::FailArcade:
            return "FailArcade";
    }
    // Reached only by a value without an enumerator, such as a cast 2, which is then named Menu.
    return "Menu";
}
