/*
 * Assembles the age screen in code and joins its parts by plain pointers. The well is the touch
 * area and scroll view, its content node carries the wheel logic, and the manager on the root
 * connects wheel and apply button. The entries do not exist yet when Build returns: the wheel's
 * Awake makes them from the three templates set here. Band, content and entries are all centred on
 * the same point, so content position 0 puts the head entry on the band.
 */
#include "AgeScreenPrefab.h"

#include "UiKit.h"
#include "startup/AgeOption.h"
#include "startup/NeutralAgeScreenManager.h"
#include "startup/SnapScrolling.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace {

constexpr float WHEEL_WIDTH = 520.0f;
// With entries of 100 and the wheel's default spacing of 5, a step is 105, so about five entries
// show at a time.
constexpr float WHEEL_HEIGHT = 540.0f;

// Makes one wheel entry: a node of full wheel width with a stretched label, which the AgeOption
// then refers to through _ageText.
AgeOption* Entry(eng::GameObject* parent, const char* name, const char* text) {
    eng::ui::RectTransform& rect = UiKit::Node(
        name, parent, UiKit::Centered(0, 0, {WHEEL_WIDTH, AgeScreenPrefab::ENTRY_HEIGHT}));
    auto* option = rect.GetGameObject().AddComponent<AgeOption>();
    eng::ui::Text& label =
        UiKit::Label("Text", &rect.GetGameObject(), UiKit::Stretch(), 76.0f, UiKit::INK, 0.0f);
    label.SetText(text);
    option->_ageText = &label;
    return option;
}

}  // namespace

NeutralAgeScreenManager& AgeScreenPrefab::Build() {
    eng::ui::RectTransform& rootRect = UiKit::Node("AgeScreen", nullptr, {});
    eng::GameObject* root = &rootRect.GetGameObject();
    // Switched off before any component is added, so Awake runs only after the fields below are
    // set. The wheel's Awake needs its templates, and the manager's Awake needs its wheel and
    // button.
    root->SetActive(false);
    root->AddComponent<eng::ui::Canvas>()->SetSortOrder(SORT_ORDER);
    UiKit::Backdrop(root, "bg_menu").RaycastTarget = true;
    UiKit::Veil(root, 0.3f);

    eng::GameObject* card =
        UiKit::Object(UiKit::Card("Card", root, UiKit::Centered(0, 40, {900, 1320}), "age_title"));
    UiKit::Picture("Mascot", card, "mascot_cat", UiKit::FromTop(-300, 250, {230, 230}));
    eng::ui::Text& info = UiKit::Term("Info", card, "age_info",
                                      UiKit::FromTop(110, 250, {560, 250}), 44.0f, UiKit::INK);
    info.WordWrap = true;

    // The wheel: a clipped view, a band marking the chosen entry, the column of entries.
    eng::ui::Image& well = UiKit::Fill("Wheel", card, eng::Color::Hex(0xEFE7FF),
                                       UiKit::FromTop(0, 720, {WHEEL_WIDTH + 80, WHEEL_HEIGHT}));
    well.RaycastTarget = true;
    eng::GameObject* wheel = &well.GetGameObject();
    UiKit::Fill("Band", wheel, eng::Color::Hex(0xFFD54A, 0.55f),
                UiKit::Centered(0, 0, {WHEEL_WIDTH + 40, ENTRY_HEIGHT}));
    auto* scroll = wheel->AddComponent<eng::ui::ScrollView>();
    // The scroll view itself sets no bounds; SnapScrolling turns off inertia past the ends and
    // eases the content back to the nearest entry.
    scroll->Movement = eng::ui::MovementType::Unrestricted;
    scroll->Horizontal = false;
    eng::ui::RectTransform& content =
        UiKit::Node("Content", wheel, UiKit::Centered(0, 0, {WHEEL_WIDTH, ENTRY_HEIGHT}));
    scroll->SetContent(&content);
    // Sits on the content node, because the wheel moves the RectTransform of its own object and
    // parents the entries to it.
    auto* snap = content.GetGameObject().AddComponent<SnapScrolling>();
    snap->_scrollRect = scroll;
    // Has to match the height given in Entry, since the wheel computes its spacing from this
    // number and does not measure the entries.
    snap->_ageTemplateHeight = ENTRY_HEIGHT;
    snap->_headTemplate = [](eng::GameObject* parent) { return Entry(parent, "Head", "—"); };
    // The text starts empty because the wheel calls SetAge on each age entry after making it. The
    // closing entry gets no such call and stays blank.
    snap->_ageTemplate = [](eng::GameObject* parent) { return Entry(parent, "Age", ""); };
    snap->_closingTemplate = [](eng::GameObject* parent) { return Entry(parent, "End", ""); };
    // The mouse wheel and the keys step the wheel one age at a time instead of scrolling it.
    scroll->WheelStep = 0.0f;
    // Placed on the well and not on the moving content, so input is taken over the fixed area of
    // the wheel.
    auto* input = wheel->AddComponent<SnapScrollingInput>();
    input->_wheel = snap;
    input->UseColorTint = false;

    eng::ui::Button& apply = UiKit::WideButton("Apply", card, "green", "age_apply", "",
                                               UiKit::FromTop(0, 1130, {620, 190}), 80.0f);

    auto* manager = root->AddComponent<NeutralAgeScreenManager>();
    manager->_snapScrollingAge = snap;
    manager->_applyButton = &apply;
    manager->_infoMessage = &info;
    // Looked up by name; if there is no such child, _applyText stays null and
    // LocalizeNeutralAgeScreen leaves the caption as it is.
    if (eng::GameObject* caption = apply.GetGameObject().FindChild("Caption")) {
        manager->_applyText = caption->GetComponent<eng::ui::Text>();
    }
    return *manager;
}
