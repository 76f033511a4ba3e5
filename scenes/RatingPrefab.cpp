/*
 * Builds the leaderboard panel in code: a card with two tabs, a well with two scrolling boards,
 * and sign-in, loading and empty views in the same area. The parts are handed to the RatingScreen
 * as pointers while it is still inactive, so its fields are set before it wakes. No rows are built
 * up front: the panel receives MakeRow as a function, and each call adds one row to a board's
 * content. Views that share room start hidden.
 */
#include <algorithm>
#include <string>

#include "PanelRoot.h"
#include "ShellPrefabs.h"
#include "Spinner.h"
#include "UiKit.h"
#include "core/GameObject.h"
#include "render/SpriteLibrary.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/rating/RaitingElement.h"
#include "shell/rating/RatingScreen.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

namespace {

// The pitch is the row height plus a gap of 12. With the 8 of head room in MakeRow, ten rows take
// 8 + 10 × 112 = 1128, which just fits BOARD_HEIGHT; an eleventh needs scrolling.
constexpr float ROW_PITCH = 112.0f;
constexpr float ROW_HEIGHT = 100.0f;
constexpr float ROW_WIDTH = 860.0f;
constexpr float BOARD_WIDTH = 880.0f;
constexpr float BOARD_HEIGHT = 1130.0f;
constexpr eng::Color REFUSED_INK = eng::Color::Hex(0xB3261E);

eng::Sprite SpriteNamed(const std::string& name) {
    return eng::SpriteLibrary::Find(name);
}

// One row view: medal and number, name, score.
RaitingElement* MakeRow(eng::ui::RectTransform& content, std::size_t index) {
    // Index 0 is the top row: it starts at 8, its centre lies 58 below the content's top edge and
    // it needs a content height of 120. Index 2 starts at 232, with its centre at 282 and a need
    // of 344.
    const float top = 8.0f + ROW_PITCH * static_cast<float>(index);
    const float needed = top + ROW_PITCH;
    // The content only grows here, so rows may be made in any order and the strip keeps the height
    // its lowest row needs.
    if (content.SizeDelta().y < needed) {
        content.SetSizeDelta({content.SizeDelta().x, needed});
    }
    eng::ui::Image& background = UiKit::Picture(
        "Row" + std::to_string(index + 1), &content.GetGameObject(), "rating_row",
        UiKit::Pin({0.5f, 1.0f}, {0.0f, -top - ROW_HEIGHT * 0.5f}, {ROW_WIDTH, ROW_HEIGHT}));
    eng::GameObject* row = &background.GetGameObject();
    // Built asleep like every prefab, so its parts wake with their fields set.
    row->SetActive(false);
    auto* element = row->AddComponent<RaitingElement>();
    element->_image = &background;
    element->_spriteDefault = SpriteNamed("rating_row");
    element->_spriteThis = SpriteNamed("rating_row_self");
    element->_medal =
        &UiKit::Picture("Medal", row, "medal_1", UiKit::Pin({0, 0.5f}, {74, 4}, {84, 94}));
    for (int place = 1; place <= RaitingElement::MEDALS; ++place) {
        element->_medalSprites[static_cast<std::size_t>(place - 1)] =
            SpriteNamed("medal_" + std::to_string(place));
    }
    // The number is centred on the medal at x 74 and reaches to 134, so the name starts at 150. On
    // the right the score takes 20 to 260 from the edge, and the name stops at 270.
    element->_number = &UiKit::Label("Number", row, UiKit::Pin({0, 0.5f}, {74, 0}, {120, 80}),
                                     50.0f, eng::Color::White());
    element->_name =
        &UiKit::Label("Name", row, UiKit::Stretch(150, 10, 270, 10), 48.0f, UiKit::CREAM_TEXT);
    element->_name->Align = eng::TextAlign::Left;
    element->_score =
        &UiKit::Label("Score", row, UiKit::Pin({1, 0.5f}, {-140, 0}, {240, 80}), 52.0f, UiKit::INK);
    element->_score->Align = eng::TextAlign::Right;
    eng::ui::Text& you =
        UiKit::Term("You", row, "rating_you", UiKit::Pin({1, 0.5f}, {-335, 0}, {130, 64}), 40.0f);
    element->_thisMark = &you.GetGameObject();
    // Where the "you" tag is: a player's own row has no button to watch.
    element->_watch = &UiKit::RoundButton("Watch", row, "green", "icon_play",
                                          UiKit::Pin({1, 0.5f}, {-335, 0}, {84, 88}));
    element->_watch->GetGameObject().SetActive(false);
    row->SetActive(true);
    return element;
}

// Makes one board: a view over the whole parent with an empty content strip for MakeRow to fill.
// It is returned asleep, because both boards cover the same area.
eng::ui::ScrollView* Board(std::string_view name, eng::GameObject* parent) {
    // A clear surface, so drags and the wheel between and beside the rows reach the view.
    eng::ui::Image& surface = UiKit::Fill(name, parent, eng::Color::Clear(), UiKit::Stretch());
    surface.RaycastTarget = true;
    eng::GameObject* view = &surface.GetGameObject();
    auto* scroll = view->AddComponent<eng::ui::ScrollView>();
    scroll->Movement = eng::ui::MovementType::Clamped;
    eng::ui::RectTransform& content =
        UiKit::Node("Content", view, UiKit::Pin({0.5f, 1.0f}, {0, 0}, {BOARD_WIDTH, 0}));
    // With the pivot on the top edge, the height MakeRow adds goes downward and the rows already
    // placed stay where they are.
    content.SetPivot({0.5f, 1.0f});
    scroll->SetContent(&content);
    view->SetActive(false);
    return scroll;
}

// The "choose a name" step under the sign-in text: the field, its button and the refusal line.
void NameStep(RatingScreen& panel, eng::GameObject* require) {
    eng::GameObject* step = UiKit::Object(UiKit::Node("NameStep", require, UiKit::Stretch()));
    // The step covers the sign-in area, which is 500 high, but its parts run on below that: the
    // sign-in text ends at 450, the field takes 460 to 580, the button 590 to 730 and the note 730
    // to 820.
    eng::ui::Image& well =
        UiKit::Picture("NameField", step, "ui_panel_inset", UiKit::FromTop(0, 520, {700, 120}));
    well.RaycastTarget = true;
    well.PreserveAspect = false;
    auto* field = well.GetGameObject().AddComponent<eng::ui::InputField>();
    field->UseColorTint = false;
    field->SetCharacterLimit(16);
    eng::ui::Text& text = UiKit::Label("Text", &well.GetGameObject(),
                                       UiKit::Stretch(30, 10, 30, 10), 50.0f, UiKit::INK);
    text.Align = eng::TextAlign::Left;
    field->SetTextComponent(&text);
    panel._nameField = field;
    panel._nameButton = &UiKit::WideButton("ChooseName", step, "green", "rating_name_ok", "",
                                           UiKit::FromTop(0, 660, {480, 140}), 56.0f);
    eng::ui::Text& note = UiKit::Term("Note", step, "rating_name_taken",
                                      UiKit::FromTop(0, 775, {800, 90}), 38.0f, REFUSED_INK);
    note.WordWrap = true;
    note.GetGameObject().SetActive(false);
    panel._nameNote = note.GetGameObject().GetComponent<LocalizedLabel>();
    step->SetActive(false);
    panel._nameStep = step;
}

// Works only for a button that has a child named "Caption" with a Text on it, as the two tabs made
// by UiKit::WideButton must; neither look-up is checked.
eng::ui::Text& Caption(eng::ui::Button& tab) {
    return *tab.GetGameObject().FindChild("Caption")->GetComponent<eng::ui::Text>();
}

}  // namespace

RatingScreen& ShellPrefabs::Rating(eng::GameObject* canvas) {
    auto& panel = PanelRoot<RatingScreen>("RatingScreen", canvas, UIState::Raiting);
    eng::GameObject* root = &panel.GetGameObject();
    UiKit::Veil(root);
    eng::GameObject* card = UiKit::Object(
        UiKit::Card("Card", root, UiKit::Centered(0, -10, {960, 1580}), "leaderboard"));
    panel._return = &UiKit::RoundButton("Close", card, "red", "icon_close",
                                        UiKit::Pin({1, 1}, {-36, -30}, {150, 158}));
    panel.BackButton = panel._return;
    panel._allTime = &UiKit::WideButton("AllTime", card, "blue", "rating_all_time", "",
                                        UiKit::FromTop(-215, 250, {410, 150}), 56.0f);
    panel._daily = &UiKit::WideButton("Daily", card, "purple", "rating_daily", "",
                                      UiKit::FromTop(215, 250, {410, 150}), 56.0f);
    panel._allTimeText = &Caption(*panel._allTime);
    panel._dailyText = &Caption(*panel._daily);

    // FromTop places the centre of a piece, so half the height is added to put the boards' top
    // edge at 350. The bottom edge lands at 1480, inside the 1580 card.
    eng::GameObject* boards = UiKit::Object(UiKit::Node(
        "Boards", card, UiKit::FromTop(0, 350 + BOARD_HEIGHT * 0.5f, {BOARD_WIDTH, BOARD_HEIGHT})));
    UiKit::Picture("Well", boards, "ui_panel_inset", UiKit::Stretch(-10, -10, -10, -10));
    panel._container = Board("AllTimeBoard", boards);
    panel._containerDaily = Board("DailyBoard", boards);
    // The function itself, not a ready row: its index argument, counted from 0, sets both the
    // row's place and its object name.
    panel._pfb = MakeRow;

    eng::GameObject* require =
        UiKit::Object(UiKit::Node("SignIn", boards, UiKit::Centered(0, 60, {800, 500})));
    UiKit::Picture("Icon", require, "icon_account", UiKit::FromTop(0, 110, {170, 170}))
        .SetColor(UiKit::INK);
    eng::ui::Text& signIn = UiKit::Term("Text", require, "rating_sign_in",
                                        UiKit::FromTop(0, 340, {780, 220}), 54.0f, UiKit::INK);
    signIn.WordWrap = true;
    panel._signInLabel = signIn.GetGameObject().GetComponent<LocalizedLabel>();
    NameStep(panel, require);
    require->SetActive(false);
    panel._requireObj = require;

    eng::ui::Text& refused =
        UiKit::Label("NotAccepted", card, UiKit::FromTop(0, 1520, {860, 60}), 36.0f, REFUSED_INK);
    // The refusal line (1490 to 1550) and the replay note (1485 to 1565) take the same strip under
    // the boards, so both start hidden and would overlap if shown together.
    refused.GetGameObject().SetActive(false);
    panel._refusedNote = &refused;
    eng::ui::Text& replayNote =
        UiKit::Label("ReplayNote", card, UiKit::FromTop(0, 1525, {900, 80}), 28.0f, UiKit::INK);
    replayNote.WordWrap = true;
    replayNote.GetGameObject().SetActive(false);
    panel._replayNote = &replayNote;

    eng::ui::Image& spinner =
        UiKit::Picture("Loading", boards, "loading_spinner", UiKit::Centered(0, 0, {170, 170}));
    spinner.GetGameObject().AddComponent<Spinner>();
    spinner.GetGameObject().SetActive(false);
    panel._loadIndicator = &spinner.GetGameObject();

    eng::GameObject* empty =
        UiKit::Object(UiKit::Node("Empty", boards, UiKit::Centered(0, 60, {800, 500})));
    UiKit::Picture("Trophy", empty, "trophy", UiKit::FromTop(0, 110, {190, 190}));
    eng::ui::Text& emptyText = UiKit::Term("Text", empty, "rating_empty",
                                           UiKit::FromTop(0, 340, {780, 220}), 54.0f, UiKit::INK);
    emptyText.WordWrap = true;
    empty->SetActive(false);
    panel._emptyObj = empty;
    return panel;
}
