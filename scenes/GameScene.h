#pragma once

#include "boosters/BoosterModules.h"

namespace eng {
class Camera;
class GameObject;
namespace ui {
class Canvas;
}
}  // namespace eng
class AudioController;
class BuyPopupScreen;
class CloudBlocker;
class CustomStart;
class EndGame;
class FailArcade;
class GameArcade;
class RoadmapScreen;
class WinArcadePanel;
class GamePanel;
class GameSession;
class LoaderBlocker;
class LoadingScreen;
class LocalSave;
class MainMenu;
class OurGamesScreen;
class RateUsScreen;
class RatingScreen;
class RewardBeforeEnd;
class SessionsControl;
class SettingsPanel;
class TimeManager;
class TutorBrain;
class UIStateMachine;

// The game scene: the field and its camera, the shell's canvas with every panel, the bootable
// modules and the start-up orchestrator. Start-up begins when the orchestrator's object removes
// itself: the age screen's place, taken by an object that removes itself at creation.
class GameScene {
  public:
    // The canvas draws over the field's world; the bootstrap's views draw over the canvas.
    static constexpr int CANVAS_SORT_ORDER = 10;

    struct Parts {
        eng::Camera* Camera = nullptr;
        eng::ui::Canvas* Canvas = nullptr;
        LoadingScreen* Loading = nullptr;
        MainMenu* Menu = nullptr;
        GamePanel* Game = nullptr;
        SettingsPanel* Settings = nullptr;
        OurGamesScreen* OurGames = nullptr;
        EndGame* End = nullptr;
        RewardBeforeEnd* SecondChance = nullptr;
        RateUsScreen* RateUs = nullptr;
        RoadmapScreen* Roadmap = nullptr;
        WinArcadePanel* LevelWon = nullptr;
        FailArcade* LevelFailed = nullptr;
        GameArcade* Arcade = nullptr;
        RatingScreen* Rating = nullptr;
        TutorBrain* Tutor = nullptr;
        CloudBlocker* Clouds = nullptr;
        LoaderBlocker* Loader = nullptr;
        GameSession* Session = nullptr;
        SessionsControl* Sessions = nullptr;
        LocalSave* Saves = nullptr;
        AudioController* Audio = nullptr;
        TimeManager* Clock = nullptr;
        UIStateMachine* Switcher = nullptr;
        CustomStart* Start = nullptr;
        BuyPopupScreen* BuyPopup = nullptr;
        // The booster inventory, its boosters and the sphere extensions.
        BoosterModules::Parts Boosters;
    };

    static Parts Build();
};
