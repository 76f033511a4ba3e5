/*
 * Builds the reward and message views out of UiKit pieces and wires each piece into the component
 * that runs the view. The toast and the notice are put together on a sleeping object and woken at
 * the end, so their components start with their fields set. The daily reward panel comes from
 * PanelRoot and stays asleep until it is opened. The particle handler and the input controller are
 * passed in and only stored.
 */
#include "RewardPrefabs.h"

#include "PanelRoot.h"
#include "UiKit.h"
#include "rewards/DailyPurch.h"
#include "core/GameObject.h"
#include "rewards/DailyRewardScreen.h"
#include "rewards/PopupMessege.h"
#include "rewards/PreInterstitialCanvas.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

// The root is pinned to the middle of the bottom edge and starts POPUP_HEIGHT below it, out of
// sight. The same constant goes into _height, so the hidden place and the rise change together.
PopupMessege& RewardPrefabs::Popup(eng::GameObject* canvas) {
    eng::ui::RectTransform& rect =
        UiKit::Node("Popup", canvas, UiKit::Pin({0.5f, 0.0f}, {0, -POPUP_HEIGHT}, {900, 230}));
    eng::GameObject* root = &rect.GetGameObject();
    root->SetActive(false);
    root->AddComponent<eng::ui::CanvasGroup>();
    eng::ui::Image& back = UiKit::Picture("Back", root, "ui_panel", UiKit::Stretch());
    // Lets the panel art fill the whole 900 by 230 toast instead of keeping its own proportions.
    back.PreserveAspect = false;
    auto* popup = root->AddComponent<PopupMessege>();
    popup->_height = POPUP_HEIGHT;
    popup->_catSmile =
        &UiKit::Picture("Smile", root, "mascot_cat", UiKit::Pin({0, 0.5f}, {130, 10}, {190, 190}))
             .GetGameObject();
    popup->_catSad =
        &UiKit::Picture("Sad", root, "mascot_cat_sad", UiKit::Pin({0, 0.5f}, {130, 10}, {190, 190}))
             .GetGameObject();
    // Both cats stand on one spot and reach 130 + 95 = 225 from the left edge, so the text starts
    // at 250.
    eng::ui::Text& text =
        UiKit::Label("Text", root, UiKit::Stretch(250, 20, 40, 20), 54.0f, UiKit::INK);
    text.WordWrap = true;
    popup->_memssegeText = &text;
    root->SetActive(true);
    return *popup;
}

// Unlike a PanelRoot panel this one has no UIState, and it is returned awake; the root sleeps only
// while it is being built.
PreInterstitialCanvas& RewardPrefabs::Notice(eng::GameObject* canvas, InputController* input) {
    eng::ui::RectTransform& rect = UiKit::Node("PreInterstitial", canvas, UiKit::Stretch());
    eng::GameObject* root = &rect.GetGameObject();
    root->SetActive(false);
    root->AddComponent<eng::ui::CanvasGroup>();
    UiKit::Veil(root, 0.6f);
    eng::GameObject* card = UiKit::Object(UiKit::Card(
        "Card", root, UiKit::Centered(0, 60, {860, 900}), "gift_title", "ui_ribbon_red"));
    UiKit::Picture("Chest", card, "chest_open", UiKit::FromTop(0, 330, {360, 360}));
    eng::ui::Text& text =
        UiKit::Label("Text", card, UiKit::FromTop(0, 600, {760, 180}), 56.0f, UiKit::INK);
    text.WordWrap = true;
    auto* notice = root->AddComponent<PreInterstitialCanvas>();
    notice->_messageText = &text;
    notice->_confirm = &UiKit::WideButton("Confirm", card, "green", "watch", "icon_ad",
                                          UiKit::FromTop(0, 780, {600, 190}), 76.0f);
    notice->_inputController = input;
    root->SetActive(true);
    return *notice;
}

DailyRewardScreen& RewardPrefabs::DailyReward(eng::GameObject* canvas, ParticleHandler* particles) {
    auto& panel = PanelRoot<DailyRewardScreen>("DailyReward", canvas, UIState::DailyReward);
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Veil(root, 0.6f);
    eng::GameObject* card = UiKit::Object(
        UiKit::Card("Card", root, UiKit::Centered(0, 40, {880, 1000}), "daily_title"));
    UiKit::Picture("Rays", card, "fx_rays", UiKit::FromTop(0, 420, {760, 760}))
        .SetColor(eng::Color{1.0f, 0.85f, 0.4f, 0.5f});
    // The booster values and the pictures below are chosen separately: a change of _booster1 or
    // _booster2 needs the matching "booster_" art too.
    panel._booster1 = Booster::Destroy;
    panel._booster2 = Booster::Upgrade;
    // The two boosters and the coins share the centre of the rays, and none is hidden here; shown
    // together they would cover one another.
    panel._booster1obj =
        &UiKit::Picture("Booster1", card, "booster_Destroy", UiKit::FromTop(0, 420, {400, 400}))
             .GetGameObject();
    panel._booster2obj =
        &UiKit::Picture("Booster2", card, "booster_Upgrade", UiKit::FromTop(0, 420, {400, 400}))
             .GetGameObject();
    panel._booster3obj =
        &UiKit::Picture("Coins", card, "coin", UiKit::FromTop(0, 420, {380, 380})).GetGameObject();
    UiKit::Term("Text", card, "daily_text", UiKit::FromTop(0, 700, {780, 100}), 54.0f, UiKit::INK);
    panel._take = &UiKit::WideButton("Take", card, "green", "get", "",
                                     UiKit::FromTop(0, 860, {560, 190}), 80.0f);
    panel._particleHandler = particles;
    return panel;
}

DailyPurch& RewardPrefabs::DailyButton(eng::GameObject* parent) {
    eng::ui::Button& button = UiKit::Button("DailyAd", parent, "ui_button_green",
                                            UiKit::Pin({0, 1}, {215, -250}, {330, 120}));
    eng::GameObject* root = &button.GetGameObject();
    UiKit::Picture("Ad", root, "icon_ad", UiKit::Pin({0, 0.5f}, {48, 6}, {70, 70}));
    // The ad icon reaches 48 + 35 = 83 from the left edge, so the label starts at 86.
    eng::ui::Text& text = UiKit::Label("Text", root, UiKit::Stretch(86, 10, 12, 0), 50.0f);
    // The coin sits in the gap the label leaves between the amount and the watches left.
    UiKit::Picture("Coin", root, "coin", UiKit::Pin({0.5f, 0.5f}, {8, 6}, {56, 56}));
    auto* daily = root->AddComponent<DailyPurch>();
    daily->_button = &button;
    daily->_text = &text;
    return *daily;
}
