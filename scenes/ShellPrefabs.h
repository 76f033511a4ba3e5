#pragma once

class CloudBlocker;
class EndGame;
class GamePanel;
class LoaderBlocker;
class LoadingScreen;
class MainMenu;
class OurGamesScreen;
class RateUsScreen;
class RatingScreen;
class RewardBeforeEnd;
class SettingsPanel;
class ShellPanelsConfig;
class TutorBrain;
namespace eng {
class GameObject;
}

// Which optional parts of the game this build carries; the panels show the buttons that lead
// there only then, and lay out the rest.
struct ShellFeatures {
    bool Leaderboards = false;
    bool Arcade = false;
};

// The shell's panels built from the generated art, each on an inactive full-screen object under
// the canvas (panels wake when first opened, after their fields are set). What other parts of
// the game provide (leaderboards, arcade, daily reward, tutorial, cloud cover) is wired by the
// game scene when it exists.
class ShellPrefabs {
  public:
    // The splash art shared by the bootstrap's loading view, the loading panel and the menu;
    // with the loading bar, its empty frame and caption too (the frame is returned).
    static eng::GameObject* Splash(eng::GameObject* parent, bool loadingBar);

    static LoadingScreen& Loading(eng::GameObject* canvas, const ShellPanelsConfig& config);
    static MainMenu& Menu(eng::GameObject* canvas, const ShellFeatures& features);
    static GamePanel& Game(eng::GameObject* canvas, const ShellFeatures& features);
    static SettingsPanel& Settings(eng::GameObject* canvas, const ShellPanelsConfig& config);
    static OurGamesScreen& OurGames(eng::GameObject* canvas, const ShellPanelsConfig& config);
    static EndGame& End(eng::GameObject* canvas, const ShellFeatures& features);
    static RewardBeforeEnd& SecondChance(eng::GameObject* canvas);
    static RateUsScreen& RateUs(eng::GameObject* canvas, const ShellPanelsConfig& config);
    // The leaderboards over a veil: two tabs, the boards, the sign-in notice, the load indicator.
    static RatingScreen& Rating(eng::GameObject* canvas);
    // The tutorial over every panel, its four scripts read from the assets; zones may name the
    // panels' buttons, so it is built after them.
    static TutorBrain& Tutorial(eng::GameObject* canvas);
    // The cloud cover of page transitions, over the tutorial.
    static CloudBlocker& Clouds(eng::GameObject* canvas);
    // The cover shown while the player record loads, over everything.
    static LoaderBlocker& Loader(eng::GameObject* canvas);

    // The account module's button at a place, when the module's prefab is registered.
    static eng::GameObject* AccountButton(eng::GameObject* parent, float x, float fromTop);
};
