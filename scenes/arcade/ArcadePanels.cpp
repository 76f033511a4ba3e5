/*
 * Builds the arcade's three panels: the scrolling roadmap, the win card and the fail card. Each
 * builder creates its panel under the canvas through PanelRoot with its own UIState, hangs the
 * pictures, texts and buttons below it, and stores pointers to the parts the panel needs in the
 * panel's fields. The builders set no tap handlers, levels or amounts; they leave those to the
 * panel classes. The returned reference is the panel component on the new object.
 */
#include "arcade/ArcadePanels.h"

#include <memory>
#include <string>

#include "PanelRoot.h"
#include "UiKit.h"
#include "arcade/FailArcade.h"
#include "arcade/RoadmapPages.h"
#include "arcade/RoadmapScreen.h"
#include "arcade/WinArcadePanel.h"
#include "common/Booster.h"
#include "core/GameObject.h"
#include "render/Animator.h"
#include "render/AnimatorController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace {

// The panel's own content; the panel root fits it into the safe area.
eng::GameObject* SafeContent(eng::GameObject* parent) {
    return UiKit::Object(UiKit::Node("Safe", parent, UiKit::Stretch()));
}

// A crouch, a stretch in the air and a landing squash.
std::shared_ptr<const eng::AnimatorController> MascotController() {
    // Built on the first call and then shared by every later one. It is handed out as const, so no
    // mascot can change the states of another.
    static const std::shared_ptr<const eng::AnimatorController> shared = [] {
        auto controller = std::make_shared<eng::AnimatorController>();
        controller->Parameters = {{"Jump", eng::AnimatorParameterType::Trigger, false}};
        eng::AnimatorLayer layer;
        layer.Name = "Base";
        eng::AnimationClip idle{0.0f, false, {}, {}};
        eng::AnimationClip jump{1.0f, false, {}, {}};
        // Pairs of time and scale: down to 0.85 at 0.1, up to 1.12 at 0.3, squashed to 0.88 at
        // 0.93. The curve starts and ends at 1, the resting size, so the return to Idle shows no
        // jump in scale.
        jump.Curves.push_back({eng::CurveProperty::Scale,
                               "",
                               "",
                               {{0.0f, 1.0f},
                                {0.1f, 0.85f},
                                {0.3f, 1.12f},
                                {0.85f, 1.05f},
                                {0.93f, 0.88f},
                                {1.0f, 1.0f}},
                               false});
        layer.States = {{"Idle", idle, 1.0f}, {"Jump", jump, 1.0f}};
        // The first transition leads into Jump, the second from Jump back to Idle, so the mascot
        // comes to rest after a hop. The names must match the states and the trigger declared
        // above.
        layer.Transitions = {{"", "Jump", "Jump", {}, false, true},
                             {"Jump", "Idle", "", {}, true, false}};
        // The layer is copied here, so its states and transitions have to be filled in before this
        // line.
        controller->Layers = {layer};
        return std::shared_ptr<const eng::AnimatorController>(std::move(controller));
    }();
    return shared;
}

}  // namespace

// The backdrop, the focus point, the header and the buttons hang outside the scroll content and
// stay put while the map moves. The pages and the mascot are inside it and scroll together.
RoadmapScreen& ArcadePanels::Roadmap(eng::GameObject* canvas) {
    auto& panel = PanelRoot<RoadmapScreen>("Roadmap", canvas, UIState::Roadmap);
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Backdrop(root, "bg_roadmap").RaycastTarget = true;

    // A clear image that draws nothing but takes touches, so a drag also starts where no page art
    // lies.
    eng::ui::Image& view = UiKit::Fill("Scroll", root, eng::Color::Clear(), UiKit::Stretch());
    view.RaycastTarget = true;
    auto* scroll = view.GetGameObject().AddComponent<eng::ui::ScrollView>();
    scroll->Movement = eng::ui::MovementType::Clamped;
    scroll->DecelerationRate = RoadmapScreen::RESTING_DECELERATION;
    // The content spans the full width and hangs from its top edge. With the pivot at the top, a
    // change from the initial height of 4000 moves the lower end only.
    eng::ui::RectDef top;
    top.AnchorMin = {0, 1};
    top.AnchorMax = {1, 1};
    top.Pivot = {0.5f, 1};
    top.SizeDelta = {0, 4000};
    eng::ui::RectTransform& content = UiKit::Node("Content", &view.GetGameObject(), top);
    scroll->SetContent(&content);
    panel._scrollRect = scroll;
    panel._parent = &UiKit::Node("Pages", &content.GetGameObject(), UiKit::Stretch());
    panel._tail = RoadmapPages::TAIL;
    panel._elementPfbs = RoadmapPages::Register();

    // The focus line the decorations grow on: the middle of the screen.
    panel._targetPoint =
        &UiKit::Node("Focus", root, UiKit::Centered(0, 0, {10, 10})).GetTransform();

    // Above the pages, scrolling with them.
    eng::GameObject* layer =
        UiKit::Object(UiKit::Node("MascotLayer", &content.GetGameObject(), UiKit::Stretch()));
    eng::ui::Image& mascot =
        UiKit::Picture("Mascot", layer, "mascot_cat", UiKit::Centered(0, 0, {210, 210}));
    eng::ui::RectTransform* cat = mascot.GetGameObject().GetComponent<eng::ui::RectTransform>();
    // The pivot is 0.12 * 210, about 25 units above the picture's lower edge. The jump's squash
    // and stretch work around this point, so the cat's feet stay nearly in place, and its position
    // is measured there too.
    cat->SetPivot({0.5f, 0.12f});
    panel._catTransform = cat;
    panel._catAnimator = mascot.GetGameObject().AddComponent<eng::Animator>(MascotController());

    eng::GameObject* safe = SafeContent(root);
    // The arcade's name and the level reached, fixed over the scrolling map.
    eng::GameObject* header =
        UiKit::Object(UiKit::Node("Header", safe, UiKit::FromTop(0, 125, {460, 170})));
    UiKit::Picture("Pill", header, "ui_pill", UiKit::Stretch());
    // The vertical insets share out the header's height of 170: 170 - 104 - 10 = 56 for the title
    // and 170 - 10 - 58 = 102 for the level.
    UiKit::Term("Title", header, "arcade", UiKit::Stretch(30, 104, 30, 10), 44.0f, UiKit::GOLD,
                4.0f);
    panel._currentLvlText = &UiKit::Label("Level", header, UiKit::Stretch(20, 10, 20, 58), 64.0f);
    panel._return = &UiKit::RoundButton("Return", safe, "orange", "icon_home",
                                        UiKit::Pin({0, 1}, {110, -110}, {150, 158}));
    panel.BackButton = panel._return;
    panel._playNextLvl = &UiKit::WideButton("Play", safe, "green", "play", "icon_play",
                                            UiKit::FromBottom(0, 170, {640, 200}), 92.0f);
    return panel;
}

WinArcadePanel& ArcadePanels::Win(eng::GameObject* canvas) {
    auto& panel = PanelRoot<WinArcadePanel>("WinArcade", canvas, UIState::WinArcade);
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Veil(root, 0.7f);
    eng::GameObject* card = UiKit::Object(
        UiKit::Card("Card", root, UiKit::Centered(0, 0, {920, 1300}), "reward", "ui_ribbon_blue"));
    UiKit::Picture("Rays", card, "fx_rays", UiKit::FromTop(0, 330, {520, 520}))
        .SetColor(eng::Color::Hex(0xFFE27A, 0.6f));
    UiKit::Picture("Trophy", card, "trophy", UiKit::FromTop(0, 330, {300, 300}));
    // The two headings take the same rectangle, so only one may be visible at a time; the ordinary
    // one is shown at first. The fields hold the objects, not the texts, because the panel
    // switches between them and leaves the wording alone.
    panel._defaultLvlText = &UiKit::Term("LevelDone", card, "level_complete",
                                         UiKit::FromTop(0, 540, {820, 110}), 70.0f, UiKit::INK)
                                 .GetGameObject();
    panel._bossLvlText = &UiKit::Term("BossDone", card, "boss_defeated",
                                      UiKit::FromTop(0, 540, {820, 110}), 70.0f, UiKit::INK)
                              .GetGameObject();
    panel._bossLvlText->SetActive(false);

    eng::GameObject* coins =
        UiKit::Object(UiKit::Node("Coins", card, UiKit::FromTop(0, 660, {420, 120})));
    UiKit::Picture("Pill", coins, "ui_pill", UiKit::Stretch());
    UiKit::Picture("Coin", coins, "coin", UiKit::Pin({0, 0.5f}, {40, 0}, {130, 130}));
    // The left inset of 110 keeps the amount clear of the coin, which is 130 wide, centred at 40
    // and so reaches 105.
    panel._coinText = &UiKit::Label("Amount", coins, UiKit::Stretch(110, 0, 30, 0), 64.0f);

    // Makes one slot per booster kind. The cast relies on the enum's values running from 0 to
    // BOOSTER_COUNT - 1.
    for (int i = 0; i < BOOSTER_COUNT; ++i) {
        const auto kind = static_cast<Booster>(i);
        const std::string name = BoosterName(kind);
        // Gives -300, -100, 100 and 300 for the first four kinds, a row centred on the card. Slots
        // 180 wide leave 20 between them. Another number of kinds needs a new start or step to
        // stay centred.
        const float x = -300.0f + 200.0f * static_cast<float>(i);
        eng::ui::Image& slot =
            UiKit::Picture(name, card, "ui_slot", UiKit::FromTop(x, 830, {180, 188}));
        // The booster's name also picks its picture, so each name needs a sprite called "booster_"
        // plus that name.
        UiKit::Picture("Icon", &slot.GetGameObject(), "booster_" + name,
                       UiKit::Centered(0, UiKit::ContentOffset("ui_slot", 188), {112, 112}));
        eng::ui::Image& badge = UiKit::Picture("Count", &slot.GetGameObject(), "ui_badge",
                                               UiKit::Pin({1, 1}, {-10, -10}, {96, 78}));
        eng::ui::Text& count =
            UiKit::Label("Value", &badge.GetGameObject(), UiKit::Stretch(0, 4, 0, 0), 40.0f);
        // A slot starts hidden together with its icon and badge. The panel finds it by kind in
        // _boostersData, where it also gets the label for the count.
        slot.GetGameObject().SetActive(false);
        panel._boostersData.push_back({kind, &slot.GetGameObject(), &count});
    }
    // Measured from their centres, Next covers 935 to 1125 and Return 1125 to 1265 of the card's
    // 1300. They already touch, so making either one taller makes them overlap.
    panel._nextBtn = &UiKit::WideButton("Next", card, "green", "next", "icon_play",
                                        UiKit::FromTop(0, 1030, {640, 190}), 80.0f);
    panel._roadmapBtn = &UiKit::WideButton("Return", card, "grey", "to_roadmap", "icon_back",
                                           UiKit::FromTop(0, 1195, {520, 140}), 54.0f);
    return panel;
}

FailArcade& ArcadePanels::Fail(eng::GameObject* canvas) {
    auto& panel = PanelRoot<FailArcade>("FailArcade", canvas, UIState::FailArcade);
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Veil(root, 0.7f);
    eng::GameObject* card = UiKit::Object(UiKit::Card(
        "Card", root, UiKit::Centered(0, 0, {900, 1100}), "level_failed", "ui_ribbon_red"));
    UiKit::Picture("Mascot", card, "mascot_cat_sad", UiKit::FromTop(0, 330, {380, 380}));
    eng::ui::Text& text = UiKit::Term("Text", card, "level_failed_text",
                                      UiKit::FromTop(0, 640, {800, 200}), 52.0f, UiKit::INK);
    // The message is a whole sentence, so it has to break into lines within its 800 by 200 box.
    text.WordWrap = true;
    panel._retry = &UiKit::WideButton("Retry", card, "green", "retry", "icon_restart",
                                      UiKit::FromTop(0, 830, {640, 190}), 80.0f);
    panel._return = &UiKit::WideButton("Return", card, "grey", "to_roadmap", "icon_back",
                                       UiKit::FromTop(0, 1000, {520, 140}), 54.0f);
    // The back action shares the Return button, so it leaves for the roadmap and does not retry
    // the level.
    panel.BackButton = panel._return;
    return panel;
}
