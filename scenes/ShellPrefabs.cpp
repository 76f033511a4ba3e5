/*
 * Builds the shell's splash art, loading panel, main menu and game panel in code. The three panel
 * builders take a panel component from PanelRoot, hang UiKit nodes beneath its object and store
 * the widgets' addresses in the panel's fields, so the panel finds them in place when it first
 * wakes. The loading panel and the menu start from the same splash, and the loading bar's fill
 * then hangs on the frame the splash returns. Optional buttons are built in either case and
 * switched off when their feature is absent, so their pointers stay valid.
 */
#include "ShellPrefabs.h"

#include <string>

#include "PanelRoot.h"
#include "ShellPanelsConfig.h"
#include "UiKit.h"
#include "account/AccountPrefabs.h"
#include "common/Booster.h"
#include "core/GameObject.h"
#include "core/Resources.h"
#include "menus/GamePanel.h"
#include "menus/LoadingScreen.h"
#include "menus/MainMenu.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

// The panel's own content; the panel root fits it into the safe area.
eng::GameObject* SafeContent(eng::GameObject* parent) {
    return UiKit::Object(UiKit::Node("Safe", parent, UiKit::Stretch()));
}

// One sphere of the splash row, in the terms UiKit::FromTop takes: X from the centre line, FromTop
// down to the sphere's centre. Rank picks the art as well as the object's name, so 3 gives
// "Sphere3" with the sprite "sphere_3_face_2". The lowest edge in the table is 400 + 75 = 475,
// above the title's box, which starts at 640 - 110 = 530.
struct SphereSpot {
    int Rank;
    float X;
    float FromTop;
    float Size;
};

// The row of spheres above the title, smallest to the sides.
constexpr SphereSpot SPLASH_SPHERES[] = {
    {1, -390, 400, 150}, {3, -235, 370, 170}, {5, -78, 345, 185},
    {6, 78, 345, 185},   {8, 235, 370, 170},  {10, 390, 400, 150},
};

// Both are centre lines. The bar is 136 high and so ends at 1568, and the caption, 100 high,
// starts at 1590; moving one means checking the other.
constexpr float BAR_FROM_TOP = 1500.0f;
constexpr float LOADING_TEXT_FROM_TOP = 1640.0f;

}  // namespace

eng::GameObject* ShellPrefabs::Splash(eng::GameObject* parent, bool loadingBar) {
    // The backdrop takes touches, so taps that miss the buttons don't reach what lies under the
    // panel.
    UiKit::Backdrop(parent, "bg_menu").RaycastTarget = true;
    eng::GameObject* art = UiKit::Object(UiKit::Node("Art", parent, UiKit::Stretch()));
    for (const SphereSpot& spot : SPLASH_SPHERES) {
        UiKit::Picture("Sphere" + std::to_string(spot.Rank), art,
                       "sphere_" + std::to_string(spot.Rank) + "_face_2",
                       UiKit::FromTop(spot.X, spot.FromTop, {spot.Size, spot.Size}));
    }
    UiKit::Term("Title", art, "game_title", UiKit::FromTop(0, 640, {930, 220}), 150.0f,
                eng::Color::White(), 11.0f);
    UiKit::Picture("Mascot", art, "mascot_cat", UiKit::FromTop(0, 1040, {500, 500}));
    // Without a bar there is no frame to hand back, so a caller that passes false must not use the
    // result as a parent.
    if (!loadingBar) {
        return nullptr;
    }
    eng::ui::Image& frame =
        UiKit::Picture("Bar", parent, "ui_bar_frame", UiKit::FromTop(0, BAR_FROM_TOP, {720, 136}));
    UiKit::Term("Loading", parent, "loading", UiKit::FromTop(0, LOADING_TEXT_FROM_TOP, {900, 100}),
                64.0f);
    return &frame.GetGameObject();
}

LoadingScreen& ShellPrefabs::Loading(eng::GameObject* canvas, const ShellPanelsConfig& config) {
    auto& panel = PanelRoot<LoadingScreen>("LoadingScreen", canvas, UIState::Loading);
    eng::GameObject* root = &panel.GetGameObject();
    // The bar is asked for, so the frame is not null and can hold the fill.
    eng::GameObject* frame = Splash(root, true);
    // The fill keeps the art's proportions (6.4 : 1), so its rounded ends stay round.
    eng::ui::Image& fill =
        UiKit::Picture("Fill", frame, "ui_bar_fill_orange", UiKit::Centered(0, 2, {672, 105}));
    // A picture may come out sliced; the horizontal fill amount needs the Filled type. The bar
    // starts empty and grows through the pointer stored in _filledImage.
    fill.SetType(eng::ui::ImageType::Filled);
    fill.SetFillMethod(eng::FillMethod::Horizontal);
    fill.PreserveAspect = false;
    fill.SetFillAmount(0.0f);
    panel._filledImage = &fill;
    panel._duration = config.LoadingDuration;
    return panel;
}

// Returns null when the prefab is not registered or could not be instantiated, so the result needs
// a check before use. No size is set here.
eng::GameObject* ShellPrefabs::AccountButton(eng::GameObject* parent, float x, float fromTop) {
    if (!eng::Resources::HasPrefab(VelmoraID::ACCOUNT_BUTTON)) {
        return nullptr;
    }
    eng::GameObject* button = eng::Resources::Instantiate(VelmoraID::ACCOUNT_BUTTON, parent);
    if (button != nullptr) {
        if (auto* rect = button->GetComponent<eng::ui::RectTransform>()) {
            // Anchored to the middle of the parent's top edge with y pointing up, hence the minus
            // sign: the menu's (270, 105) becomes the position {270, -105}.
            rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            rect->SetAnchoredPosition({x, -fromTop});
        }
    }
    return button;
}

MainMenu& ShellPrefabs::Menu(eng::GameObject* canvas, const ShellFeatures& features) {
    auto& menu = PanelRoot<MainMenu>("MainMenu", canvas, UIState::Menu);
    eng::GameObject* root = &menu.GetGameObject();
    Splash(root, false);
    eng::GameObject* safe = SafeContent(root);

    // The wallet, top left.
    eng::GameObject* wallet =
        UiKit::Object(UiKit::Node("Coins", safe, UiKit::Pin({0, 1}, {215, -105}, {330, 112})));
    UiKit::Picture("Pill", wallet, "ui_pill", UiKit::Stretch());
    UiKit::Picture("Coin", wallet, "coin", UiKit::Pin({0, 0.5f}, {30, 0}, {140, 140}));
    // The left margin of 110 keeps the amount clear of the coin picture at the pill's left end.
    eng::ui::Text& coins = UiKit::Label("Amount", wallet, UiKit::Stretch(110, 0, 30, 0), 60.0f);
    menu._coinsText = &coins;

    // The result is dropped: without the prefab the menu simply has no account button.
    AccountButton(safe, 270, 105);

    // With the arcade, play moves up and shrinks to make room: it spans 1345 ± 105, so 1240 to
    // 1450, and the arcade button spans 1470 to 1640. Alone it is 220 high about 1440.
    menu._play = &UiKit::WideButton("Play", safe, "green", "play", "icon_play",
                                    UiKit::FromTop(0, features.Arcade ? 1345.0f : 1440.0f,
                                                   {780, features.Arcade ? 210.0f : 220.0f}),
                                    100.0f);
    // The arcade button leads to the roadmap, where a level is chosen and started.
    menu._roadMap = &UiKit::WideButton("PlayArcade", safe, "blue", "arcade", "trophy",
                                       UiKit::FromTop(0, 1555, {700, 170}), 80.0f);
    menu._roadMap->GetGameObject().SetActive(features.Arcade);

    const float rowY = 120.0f;
    menu._settings = &UiKit::RoundButton("Settings", safe, "orange", "icon_settings",
                                         UiKit::FromBottom(-240, rowY, {200, 211}));
    menu._rate = &UiKit::RoundButton("Rating", safe, "yellow", "icon_leaderboard",
                                     UiKit::FromBottom(0, rowY, {200, 211}));
    menu._ourGamesBtn = &UiKit::RoundButton("OurGames", safe, "red", "icon_games",
                                            UiKit::FromBottom(240, rowY, {200, 211}));
    menu._rate->GetGameObject().SetActive(features.Leaderboards);
    // Only active buttons are laid out, so this has to follow the SetActive call above; called
    // earlier, it would keep a place for a hidden rating button.
    UiKit::SpreadRow({menu._settings, menu._rate, menu._ourGamesBtn}, 250.0f);
    return menu;
}

GamePanel& ShellPrefabs::Game(eng::GameObject* canvas, const ShellFeatures& features) {
    auto& panel = PanelRoot<GamePanel>("GamePanel", canvas, UIState::Game);
    eng::GameObject* safe = SafeContent(&panel.GetGameObject());

    panel._settings = &UiKit::RoundButton("Settings", safe, "blue", "icon_settings",
                                          UiKit::Pin({1, 1}, {-95, -100}, {150, 158}));
    panel._return = &UiKit::RoundButton("Home", safe, "orange", "icon_home",
                                        UiKit::Pin({1, 1}, {-260, -100}, {150, 158}));
    // Back over a game opens the settings, which hold the glass.
    panel.BackButton = panel._settings;
    panel._ourGames = &UiKit::RoundButton("OurGames", safe, "red", "icon_games",
                                          UiKit::Pin({0, 1}, {95, -100}, {150, 158}));
    panel._rating = &UiKit::RoundButton("Rating", safe, "yellow", "icon_leaderboard",
                                        UiKit::Pin({0, 1}, {260, -100}, {150, 158}));
    // The row is not spread here: hiding this inner button leaves OurGames where it is, in the
    // corner.
    panel._rating->GetGameObject().SetActive(features.Leaderboards);
    // The coins, where boosters are bought: under the right-hand buttons, above the aiming strip.
    // It takes the taps that land on it, so none drops a sphere.
    eng::GameObject* wallet =
        UiKit::Object(UiKit::Node("Coins", safe, UiKit::Pin({1, 1}, {-125, -240}, {200, 84})));
    UiKit::Picture("Pill", wallet, "ui_pill", UiKit::Stretch()).RaycastTarget = true;
    UiKit::Picture("Coin", wallet, "coin", UiKit::Pin({0, 0.5f}, {22, 0}, {96, 96}));
    panel._coinsText = &UiKit::Label("Amount", wallet, UiKit::Stretch(72, 0, 18, 0), 44.0f);

    // Addresses of the panel's fields, in the order of the Booster values, because the loop uses
    // one index for both the enum and this table. A new booster needs its field added here, as an
    // entry left out would be null and is written through at the end of the loop.
    eng::ui::Button** slots[BOOSTER_COUNT] = {&panel._destroy, &panel._upgrade, &panel._reroll,
                                              &panel._slime};
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        const std::string name = BoosterName(static_cast<Booster>(i));
        // Slots stand 230 apart about the centre: -345, -115, 115 and 345 for indices 0 to 3. At
        // 200 wide, that leaves gaps of 30.
        const float x = -345.0f + 230.0f * static_cast<float>(i);
        eng::ui::Button& button =
            UiKit::Button(name, safe, "ui_slot", UiKit::FromBottom(x, 118, {200, 209}));
        // The booster's name also completes the sprite name, so renaming a booster means renaming
        // its picture. The 209 must stay equal to the slot's height above, or the icon leaves the
        // centre of the slot's face.
        UiKit::Picture("Icon", &button.GetGameObject(), "booster_" + name,
                       UiKit::Centered(0, UiKit::ContentOffset("ui_slot", 209), {130, 130}));
        // The count badge, shown once the booster inventory fills it.
        eng::ui::Image& badge = UiKit::Picture("Count", &button.GetGameObject(), "ui_badge",
                                               UiKit::Pin({1, 1}, {-14, -14}, {78, 78}));
        UiKit::Label("Value", &badge.GetGameObject(), UiKit::Stretch(0, 4, 0, 0), 42.0f);
        badge.GetGameObject().SetActive(false);
        *slots[i] = &button;
    }
    return panel;
}
