/*
 * Builds the pattern editor screen in code: a grid of toggles, buttons to clear and save, a row
 * for trying and saving seeds, and a list of stored patterns. Register stores the builder under
 * the scene's name, and Build creates the objects and links the components through their fields.
 * PatternGenerator is the centre: the seed tester writes to it through _gen and it reaches the
 * list through _preview. Cell and View are handed over as factories, so those components make
 * toggles and cards when they need them.
 */
#include "arcade/LevelEditorScene.h"

#include <string>

#include "GameLocalization.h"
#include "UiKit.h"
#include "arcade/ArcadeAssets.h"
#include "arcade/CustomGrid.h"
#include "arcade/PatternGenerator.h"
#include "arcade/PatternPreviewGenerator.h"
#include "arcade/PatternView.h"
#include "arcade/TestBlockGenerator.h"
#include "core/GameObject.h"
#include "core/Object.h"
#include "core/World.h"
#include "field/FieldBuilder.h"
#include "services/Services.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/Toggle.h"

namespace {

// Step between toggles in canvas units. The slot is 8 smaller, which leaves a gap of 8 between
// neighbours.
constexpr float CELL = 112.0f;
// Step between the small markers on a pattern card; a marker is 21 wide, so the gap is 3.
constexpr float MARKER = 24.0f;

// The colour completes a sprite name: "grey" gives "ui_button_grey". A new colour therefore needs
// a sprite of that name. The caption is looked up again by its child name, so the two "Caption"
// strings must stay the same.
eng::ui::Button& Action(std::string_view name, eng::GameObject* parent, std::string_view colour,
                        std::string_view caption, const eng::ui::RectDef& def) {
    eng::ui::Button& button = UiKit::Button(name, parent, "ui_button_" + std::string(colour), def);
    UiKit::Label("Caption", &button.GetGameObject(), UiKit::Stretch(20, 0, 20, 0), 46.0f);
    button.GetGameObject().FindChild("Caption")->GetComponent<eng::ui::Text>()->SetText(
        std::string(caption));
    return button;
}

// Factory for one grid toggle, placed at the parent's bottom left corner; PatternGenerator, which
// receives it as _toggle, has the step and origin to position it.
eng::ui::Toggle* Cell(eng::GameObject* parent) {
    eng::ui::Image& slot =
        UiKit::Picture("Cell", parent, "ui_slot", UiKit::Pin({0, 0}, {}, {CELL - 8, CELL - 8}));
    // The slot takes the taps, so a cell can be pressed while its brick is hidden.
    slot.RaycastTarget = true;
    eng::ui::Image& brick =
        UiKit::Picture("Brick", &slot.GetGameObject(), "block", UiKit::Stretch(10, 14, 10, 10));
    brick.SetColor(eng::Color::Hex(0xFF8A65));
    auto* toggle = slot.GetGameObject().AddComponent<eng::ui::Toggle>();
    // The brick stands for "on": a checked toggle is a filled cell of the pattern.
    toggle->SetCheckGraphic(&brick);
    return toggle;
}

// Factory for one card in the list. For 8 by 6 markers it is 8 * 24 + 30 = 222 wide and 6 * 24 +
// 90 = 234 high: a margin of 15 around the markers and the rest above them for the delete button.
PatternView* View(eng::GameObject* parent) {
    eng::ui::Image& card =
        UiKit::Picture("Pattern", parent, "ui_panel_inset",
                       UiKit::Pin({0, 1}, {}, {8 * MARKER + 30, 6 * MARKER + 90}));
    // Pivot at the top left, so a card's position is that corner and cards can be laid out to the
    // right and down.
    card.GetGameObject().GetComponent<eng::ui::RectTransform>()->SetPivot({0, 1});
    auto* view = card.GetGameObject().AddComponent<PatternView>();
    view->_cellStep = MARKER;
    // The node lies on the centre of the first marker: 15 of margin plus half a step, 27. The
    // eighth column is then centred at 27 + 7 * 24 = 195 and ends 15 short of the card's edge.
    view->_cells = &UiKit::Node("Cells", &card.GetGameObject(),
                                UiKit::Pin({0, 0}, {15 + MARKER / 2, 15 + MARKER / 2}, {1, 1}));
    // Captures nothing, so PatternView may keep it and call it after this function has returned.
    view->_marker = [](eng::GameObject* cells, bool filled) {
        eng::ui::Image& marker =
            UiKit::Fill(filled ? "Filled" : "Empty", cells,
                        filled ? eng::Color::Hex(0xFF8A65) : eng::Color::Hex(0xFFFFFF, 0.35f),
                        UiKit::Pin({0, 0}, {}, {MARKER - 3, MARKER - 3}));
        return &marker.GetGameObject();
    };
    view->_delete = &UiKit::Button("Delete", &card.GetGameObject(), "ui_button_round_red",
                                   UiKit::Pin({1, 1}, {-30, -30}, {64, 68}));
    UiKit::Picture("Icon", &view->_delete->GetGameObject(), "icon_close",
                   UiKit::Centered(0, 4, {36, 36}));
    return view;
}

}  // namespace

void LevelEditorScene::Register(eng::World& world) {
    // Localization is installed here only if nobody has done it yet, so an existing one is not
    // replaced.
    if (!eng::Services::HasLocalization()) {
        GameLocalization::Install();
    }
    world.RegisterScene(NAME, [] { Build(); });
}

void LevelEditorScene::Build() {
    FieldBuilder::BuildCamera(nullptr);
    eng::ui::RectTransform& canvasRect = UiKit::Node("Canvas", nullptr, {});
    eng::GameObject* canvas = &canvasRect.GetGameObject();
    canvas->AddComponent<eng::ui::Canvas>();
    UiKit::Backdrop(canvas, "bg_menu");
    eng::GameObject* root = UiKit::Object(UiKit::Node("Editor", canvas, UiKit::Stretch()));
    UiKit::Label("Title", root, UiKit::FromTop(0, 90, {1000, 110}), 70.0f)
        .SetText("Level patterns");

    // The pattern: 8 columns, 6 rows, row 0 at the bottom as in the glass.
    const Vector2Int size = ArcadeAssets::GRID_SIZE;
    // Sized from the grid, so the cells fill it exactly: 8 by 6 gives 896 by 672. The rows further
    // down have fixed positions and must be moved by hand if the grid gets taller.
    eng::GameObject* field = UiKit::Object(UiKit::Node(
        "Field", root,
        UiKit::FromTop(0, 540,
                       {CELL * static_cast<float>(size.x), CELL * static_cast<float>(size.y)})));
    // Negative insets let the back reach 12 units past the field on each side.
    UiKit::Fill("Back", field, eng::Color::Hex(0x1B2A3A, 0.35f),
                UiKit::Stretch(-12, -12, -12, -12));
    auto* pattern = field->AddComponent<PatternGenerator>();
    pattern->_gridSize = size;
    pattern->_cellStep = {CELL, CELL};
    // Centre of the bottom left cell, 56 from both edges. With the step of 112, column 7 is
    // centred at 840.
    pattern->_origin = {CELL * 0.5f, CELL * 0.5f};
    pattern->_field = field->GetComponent<eng::ui::RectTransform>();
    pattern->_toggle = &Cell;

    eng::GameObject* row =
        UiKit::Object(UiKit::Node("Actions", root, UiKit::FromTop(0, 960, {1000, 140})));
    pattern->_clear = &Action("Clear", row, "grey", "Clear", UiKit::Centered(-250, 0, {440, 130}));
    pattern->_apply =
        &Action("SavePattern", row, "green", "Save pattern", UiKit::Centered(250, 0, {440, 130}));

    eng::GameObject* seeds =
        UiKit::Object(UiKit::Node("Seeds", root, UiKit::FromTop(0, 1110, {1000, 140})));
    auto* grid = seeds->AddComponent<CustomGrid>();
    // The seed grid must have the pattern's size, or a tried seed would not fit the toggles.
    grid->_gridSize = size;
    auto* generator = seeds->AddComponent<TestBlockGenerator>();
    generator->_grid = grid;
    generator->_gen = pattern;
    generator->_generate =
        &Action("TrySeed", seeds, "blue", "Try a seed", UiKit::Centered(-250, 0, {440, 130}));
    generator->_save =
        &Action("SaveSeed", seeds, "orange", "Save seed", UiKit::Centered(250, 0, {440, 130}));
    eng::ui::Text& seedLabel =
        UiKit::Label("Seed", root, UiKit::FromTop(0, 1230, {1000, 80}), 48.0f);
    seedLabel.SetText("Seed: none yet");
    // The handler keeps a Ref by value and asks it for the label at each call, so a seed shown
    // after the label is gone is ignored.
    eng::Ref<eng::ui::Text> label(&seedLabel);
    generator->OnSeedShown.Subscribe([label](int seed) {
        if (eng::ui::Text* text = label.Get()) {
            text->SetText("Seed: " + std::to_string(seed));
        }
    });

    eng::GameObject* list =
        UiKit::Object(UiKit::Node("Patterns", root, UiKit::FromTop(0, 1330, {1000, 100})));
    auto* preview = list->AddComponent<PatternPreviewGenerator>();
    preview->_show =
        &Action("Show", list, "purple", "Show patterns", UiKit::Centered(-250, 0, {440, 100}));
    preview->_hide = &Action("Hide", list, "grey", "Hide", UiKit::Centered(250, 0, {440, 100}));
    // The list hangs from its top left corner, so its tiny size does not matter: cards extend from
    // there to the right and down.
    eng::ui::RectTransform& content =
        UiKit::Node("List", root, UiKit::Pin({0, 1}, {60, -1430}, {10, 10}));
    content.SetPivot({0, 1});
    preview->_content = &content;
    preview->_view = &View;
    // A card's 222 plus a gap of 20, making 242. Four cards then take 3 * 242 + 222 = 948 units.
    preview->_viewStep = 8 * MARKER + 50;
    preview->_perRow = 4;
    // A card's height of 234 plus the same gap of 20. Change it together with the size in View.
    preview->_rowStep = 6 * MARKER + 110;
    // Set last because the list is created after the pattern.
    pattern->_preview = preview;
}
