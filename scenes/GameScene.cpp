#include "GameScene.h"

#include "AgeScreenPrefab.h"
#include "BannerInset.h"
#include "BoosterPopupPrefab.h"
#include "CanvasCameraLink.h"
#include "RewardPrefabs.h"
#include "ShellPanelsConfig.h"
#include "ShellPrefabs.h"
#include "UiKit.h"
#include "ads/AdvertisementService.h"
#include "startup/NeutralAgeScreenManager.h"
#include "boosters/BoosterHolder.h"
#include "boosters/BuyPopupScreen.h"
#include "boosters/ExtentionsController.h"
#include "arcade/ArcadeMode.h"
#include "arcade/ArcadePanels.h"
#include "arcade/FailArcade.h"
#include "arcade/GameArcade.h"
#include "arcade/RoadmapScreen.h"
#include "arcade/WinArcadePanel.h"
#include "boot/TimeManager.h"
#include "core/GameObject.h"
#include "field/AudioPrefab.h"
#include "field/FieldBuilder.h"
#include "merge/GameBalanceSettings.h"
#include "merge/GameSession.h"
#include "merge/SessionsControl.h"
#include "merge/UiHider.h"
#include "persistence/LocalSave.h"
#include "render/Camera.h"
#include "render/SpriteLibrary.h"
#include "render/SpriteRenderer.h"
#include "shell/audio/AudioController.h"
#include "blockers/CloudBlocker.h"
#include "blockers/LoaderBlocker.h"
#include "menus/GamePanel.h"
#include "menus/LoadingScreen.h"
#include "menus/MainMenu.h"
#include "menus/OurGamesScreen.h"
#include "menus/SettingsPanel.h"
#include "shell/panels/PanelBackKey.h"
#include "shell/panels/EndGame.h"
#include "shell/panels/RateUsScreen.h"
#include "shell/panels/RewardBeforeEnd.h"
#include "shell/panels/UIStateMachine.h"
#include "shell/rating/RatingScreen.h"
#include "rewards/DailyRewardScreen.h"
#include "startup/CustomStart.h"
#include "shell/tutorial/TutorBrain.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

constexpr int BACKDROP_ORDER = -100;
// The 720×1280 art at 100 pixels a unit, grown to cover the camera's view up to a 3:4 window.
constexpr float BACKDROP_SCALE = 2.0f;

eng::GameObject* WorldBackdrop() {
    eng::GameObject* backdrop = eng::GameObject::Create("GameBackdrop");
    // At 100 pixels a unit the art measures 7.2 by 12.8 units, so a scale of 2 makes it 14.4 by
    // 25.6.
    backdrop->GetTransform().SetLocalScale({BACKDROP_SCALE, BACKDROP_SCALE, 1.0f});
    backdrop->AddComponent<eng::SpriteRenderer>(eng::SpriteLibrary::Find("bg_game"),
                                                BACKDROP_ORDER);
    return backdrop;
}

// The count label on a booster button's badge, with the badge shown.
eng::ui::Text* BoosterCount(eng::ui::Button* button) {
    // Any missing step, be it the button, the badge or the label, ends in null. The badge is
    // switched on before the label is looked up, so it shows even if "Value" is not found.
    if (button == nullptr) {
        return nullptr;
    }
    eng::GameObject* badge = button->GetGameObject().FindChild("Count");
    if (badge == nullptr) {
        return nullptr;
    }
    badge->SetActive(true);
    eng::GameObject* value = badge->FindChild("Value");
    return value != nullptr ? value->GetComponent<eng::ui::Text>() : nullptr;
}

// Gives a component an object of its own. The object is not held inactive meanwhile, unlike the
// canvas and the gate, so fields set on the result are set after the component has been added.
template <class T>
T* Module(const char* name) {
    return eng::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

GameScene::Parts GameScene::Build() {
    Parts parts;
    const ShellPanelsConfig config = ShellPanelsConfig::Load();

    WorldBackdrop();
    parts.Camera = FieldBuilder::BuildCamera(nullptr);

    // Everything on the canvas is built inactive and wakes at the end, with its fields set.
    eng::ui::RectTransform& canvasRect = UiKit::Node("Canvas", nullptr, {});
    eng::GameObject* canvasObject = &canvasRect.GetGameObject();
    canvasObject->SetActive(false);
    parts.Canvas = canvasObject->AddComponent<eng::ui::Canvas>();
    parts.Canvas->SetSortOrder(CANVAS_SORT_ORDER);
    auto* link = canvasObject->AddComponent<CanvasCameraLink>();
    link->Canvas = parts.Canvas;
    link->Camera = parts.Camera;
    canvasObject->AddComponent<PanelBackKey>();

    // First on the canvas, so every panel's buttons lie over the field's touch area.
    eng::GameObject* fieldHud = UiKit::Object(UiKit::Node("Field", canvasObject, UiKit::Stretch()));
    ShellFeatures features;
    features.Leaderboards = true;
    features.Arcade = true;
    parts.Game = &ShellPrefabs::Game(canvasObject, features);
    parts.Menu = &ShellPrefabs::Menu(canvasObject, features);
    // Before the tutorial, whose menu script points at it.
    if (eng::GameObject* menuSafe = parts.Menu->GetGameObject().FindChild("Safe")) {
        RewardPrefabs::DailyButton(menuSafe);
    }
    parts.End = &ShellPrefabs::End(canvasObject, features);
    parts.Loading = &ShellPrefabs::Loading(canvasObject, config);
    parts.SecondChance = &ShellPrefabs::SecondChance(canvasObject);
    parts.Roadmap = &ArcadePanels::Roadmap(canvasObject);
    parts.LevelWon = &ArcadePanels::Win(canvasObject);
    parts.LevelFailed = &ArcadePanels::Fail(canvasObject);
    parts.Settings = &ShellPrefabs::Settings(canvasObject, config);
    parts.OurGames = &ShellPrefabs::OurGames(canvasObject, config);
    parts.RateUs = &ShellPrefabs::RateUs(canvasObject, config);
    parts.BuyPopup = &BoosterPopupPrefab::Build(canvasObject, GameBalanceSettings::Shared());
    parts.Rating = &ShellPrefabs::Rating(canvasObject);
    // Over every panel, in this order: the tutorial, the cloud cover, the loading blocker.
    parts.Tutor = &ShellPrefabs::Tutorial(canvasObject);
    parts.Clouds = &ShellPrefabs::Clouds(canvasObject);
    parts.Loader = &ShellPrefabs::Loader(canvasObject);

    MainMenu& menu = *parts.Menu;
    menu._gamePanel = parts.Game;
    menu._settingsPanel = parts.Settings;
    menu._ourGamesScreen = parts.OurGames;
    menu._ratingScreen = parts.Rating;
    menu._tutor = parts.Tutor;
    menu._anims = parts.Clouds;
    GamePanel& game = *parts.Game;
    game._settingsScreen = parts.Settings;
    game._screen = parts.OurGames;
    game._ratingScreen = parts.Rating;
    game._cloudBlocker = parts.Clouds;
    EndGame& end = *parts.End;
    end.rateUsScreen = parts.RateUs;
    end._screen = parts.OurGames;
    MainMenu* menuPanel = parts.Menu;
    end._startNewGame = [menuPanel] { menuPanel->PlayDefault().Forget(); };

    FieldBuilder::DefaultModeDef def;
    def.End = parts.End;
    def.SecondChance = parts.SecondChance;
    def.Tutor = parts.Tutor;
    def.Panels = {parts.Settings, parts.OurGames, parts.BuyPopup};
    FieldBuilder::DefaultMode mode = FieldBuilder::BuildDefaultMode(nullptr, fieldHud, def);
    parts.Session = mode.Session;
    // The end picture shows the glass alone.
    mode.Field.Hud.Hider->_hideObjList.push_back(&game.GetGameObject());

    ArcadeMode::Def arcadeDef;
    arcadeDef.SecondChance = parts.SecondChance;
    arcadeDef.Win = parts.LevelWon;
    arcadeDef.Tutor = parts.Tutor;
    ArcadeMode::Parts arcade = ArcadeMode::Build(nullptr, fieldHud, arcadeDef);
    parts.Arcade = arcade.Session;
    GameArcade* session = arcade.Session;
    menu._roadmapScreen = parts.Roadmap;
    menu._gameArcade = [session](int level, bool boss) { session->SetLevel(level, boss); };
    parts.Roadmap->_gameArcade = session;
    parts.Roadmap->_mainMenu = parts.Menu;
    parts.LevelWon->_clearField = [session] { session->ClearField(); };
    parts.LevelWon->_prepareLevel = [session](int level) {
        session->SetLevel(level, GameArcade::IsBossLevel(level));
    };
    parts.LevelFailed->_gameArcade = session;
    parts.Roadmap->_bloker = parts.Clouds;
    parts.LevelWon->_bloker = parts.Clouds;
    parts.LevelFailed->_cloudBlocker = parts.Clouds;

    parts.Saves = Module<LocalSave>("Saves");
    parts.Audio = AudioPrefab::Build(nullptr);
    parts.Clock = Module<TimeManager>("TimeManager");
    parts.Switcher = Module<UIStateMachine>("UIStateMachine");
    parts.Switcher->_panels = {parts.Loading, parts.Menu,   parts.Game,
                               parts.End,     parts.Rating, parts.Roadmap};
    parts.Sessions = FieldBuilder::BuildSessionsControl(nullptr, mode);
    ArcadeMode::AddTo(*parts.Sessions, arcade);
    parts.Sessions->_failArcade = parts.LevelFailed;
    parts.Boosters = BoosterModules::Build(nullptr, mode, parts.Sessions);
    BoosterModules::WireArcade(parts.Boosters, arcade.Field.Pool, arcade.Session);
    parts.Boosters.Holder->_buyPopupScreen = parts.BuyPopup;
    BoosterModules::SetCountLabels(parts.Boosters,
                                   {BoosterCount(game._destroy), BoosterCount(game._upgrade),
                                    BoosterCount(game._reroll), BoosterCount(game._slime)});

    // Over every panel: the daily entry reward, the notice before a rewarding ad, the messages.
    parts.DailyReward = &RewardPrefabs::DailyReward(canvasObject, mode.Field.Particles);
    menu._dailyReward = parts.DailyReward;
    RewardPrefabs::Notice(canvasObject, mode.Entry.InputController);
    RewardPrefabs::Popup(canvasObject);
    // Made now, so it hears the record's first interstitial timer; boots with the others.
    parts.Ads = Module<AdvertisementService>("AdvertisementService");
    auto* inset = parts.Camera->GetGameObject().AddComponent<BannerInset>();
    inset->Camera = parts.Camera;
    inset->Canvas = parts.Canvas;
    // The tutorial, the cloud cover and the loading blocker stay over the rewards and messages.
    parts.Tutor->GetGameObject().SetAsLastSibling();
    parts.Clouds->GetGameObject().SetAsLastSibling();
    parts.Loader->GetGameObject().SetAsLastSibling();

    // The loading panel is up from the first frame, where the bootstrap's loading view leaves
    // off; the switcher's Loading request then finds it open and runs its bar.
    parts.Loading->GetGameObject().SetActive(true);
    canvasObject->SetActive(true);
    FieldBuilder::MapCanvasToCamera(*parts.Canvas, *parts.Camera);

    // The age gate carries the orchestrator: the game starts when the gate removes itself, at
    // once when an age is stored, otherwise once the player applies one.
    parts.AgeGate = &AgeScreenPrefab::Build();
    eng::GameObject* gate = &parts.AgeGate->GetGameObject();
    parts.Start = gate->AddComponent<CustomStart>();
    parts.Start->_saves = parts.Saves;
    parts.Start->_audio = parts.Audio;
    parts.Start->_booters = {parts.Clock,
                             parts.Switcher,
                             parts.Sessions,
                             parts.Boosters.Holder,
                             parts.Boosters.Extentions,
                             parts.Ads};
    gate->SetActive(true);
    return parts;
}
