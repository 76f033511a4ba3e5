/*
 * Builds the purchase pop-up's object tree under the given canvas and hands its parts to the panel
 * component through that component's fields. The card is made first, since the close button,
 * booster sets, price, pay buttons and balance all hang from it. Each booster gets its own picture
 * and text block, stored in the panel's list in enum order. The number labels are created without
 * an amount and the buttons get no click handlers here.
 */
#include "BoosterPopupPrefab.h"

#include <string>

#include "PanelRoot.h"
#include "UiKit.h"
#include "boosters/BuyPopupScreen.h"
#include "common/Booster.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

BuyPopupScreen& BoosterPopupPrefab::Build(eng::GameObject* canvas,
                                          const GameBalanceSettings& prices) {
    auto& panel = PanelRoot<BuyPopupScreen>("BuyPopup", canvas, UIState::BuyPopup);
    // The panel keeps a pointer to the caller's settings, so they must outlive the pop-up; a
    // temporary passed as prices would leave it dangling.
    panel.prices = &prices;
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Veil(root, 0.7f);
    eng::GameObject* card =
        UiKit::Object(UiKit::Card("Card", root, UiKit::Centered(0, 0, {900, 1500}), "buy_title"));
    panel._return = &UiKit::RoundButton("Close", card, "red", "icon_close",
                                        UiKit::Pin({1, 1}, {-36, -30}, {150, 158}));
    // Both fields point at the same button, so replacing the close button means updating both.
    panel.BackButton = panel._return;

    // The booster's picture in a well, its name and what it does.
    eng::GameObject* well =
        &UiKit::Picture("Well", card, "ui_panel_inset", UiKit::FromTop(0, 360, {420, 340}))
             .GetGameObject();
    // The cast needs the Booster values to run from 0 to BOOSTER_COUNT - 1 without gaps.
    // BoosterName also forms the sprite and term keys, so a new booster needs a "booster_" sprite,
    // a "_loc" term and a "booster_..._text" term under its name.
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        const Booster kind = static_cast<Booster>(i);
        const std::string name = BoosterName(kind);
        BoostersDescription description;
        description.Type = kind;
        description.Image = &UiKit::Picture("Picture" + name, well, "booster_" + name,
                                            UiKit::Centered(0, 0, {280, 280}))
                                 .GetGameObject();
        eng::GameObject* text =
            UiKit::Object(UiKit::Node("About" + name, card, UiKit::FromTop(0, 680, {800, 300})));
        UiKit::Term("Name", text, name + "_loc", UiKit::FromTop(0, 40, {800, 90}), 76.0f,
                    UiKit::GOLD, 8.0f);
        eng::ui::Text& about = UiKit::Term("Text", text, "booster_" + name + "_text",
                                           UiKit::FromTop(0, 180, {780, 190}), 46.0f, UiKit::INK);
        about.WordWrap = true;
        description.Description = text;
        // The sets lie on top of each other in the same rectangles, so each one is switched off
        // before it joins the list.
        description.Off();
        panel._boostersDescriptions.push_back(description);
    }

    // The price with a coin, then the two ways to get one more, one above the other so the
    // longer translations keep a readable size.
    eng::GameObject* price =
        &UiKit::Picture("Price", card, "ui_pill", UiKit::FromTop(0, 880, {340, 112}))
             .GetGameObject();
    UiKit::Picture("Coin", price, "coin", UiKit::Pin({0, 0.5f}, {40, 0}, {130, 130}));
    // The insets of 110 and 30 leave 200 of the pill's 340 for the amount.
    panel._priceText = &UiKit::Label("Amount", price, UiKit::Stretch(110, 0, 30, 0), 62.0f);
    // This button and the next are 160 tall and placed 180 apart, which leaves a gap of 20; a
    // taller button needs the offsets below it moved too.
    panel._buy = &UiKit::WideButton("Buy", card, "green", "buy", "coin",
                                    UiKit::FromTop(0, 1040, {620, 160}), 62.0f);
    panel._showReward = &UiKit::WideButton("WatchAd", card, "blue", "free", "icon_ad",
                                           UiKit::FromTop(0, 1220, {620, 160}), 62.0f);
    // What the player has, under the ways to pay.
    eng::GameObject* balance =
        UiKit::Object(UiKit::Node("Balance", card, UiKit::FromTop(0, 1385, {620, 90})));
    // The words give up 250 of the row's 620, leaving that strip for the coin and the amount,
    // which are both pinned to the right edge.
    UiKit::Term("Words", balance, "coins_balance", UiKit::Stretch(0, 0, 250, 0), 44.0f, UiKit::INK)
        .Align = eng::TextAlign::Right;
    UiKit::Picture("Coin", balance, "coin", UiKit::Pin({1, 0.5f}, {-205, 0}, {90, 90}));
    panel._balanceText = &UiKit::Label(
        "Amount", balance, UiKit::Pin({1, 0.5f}, {-80, 0}, {150, 80}), 52.0f, UiKit::GOLD, 5.0f);
    panel._balanceText->Align = eng::TextAlign::Left;
    return panel;
}
