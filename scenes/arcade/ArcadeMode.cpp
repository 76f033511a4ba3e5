#include "arcade/ArcadeMode.h"

#include "arcade/ArcadeLayout.h"
#include "arcade/ArcadePrefabs.h"
#include "arcade/Boss.h"
#include "arcade/CustomGrid.h"
#include "arcade/GameArcade.h"
#include "arcade/TestBlockGenerator.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "field/FieldHudSession.h"
#include "field/FieldPrefabs.h"
#include "merge/GameBalanceSettings.h"
#include "merge/InputController.h"
#include "merge/SessionsControl.h"
#include "render/SpriteLibrary.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using L = ArcadeLayout;

// Sliced pictures stretch to their rectangle, while simple ones keep the sprite's proportions.
// Touches are turned off because these pictures are decoration and should not block input.
eng::ui::Image* Picture(eng::GameObject& object, const char* sprite, bool sliced) {
    auto* image = object.AddComponent<eng::ui::Image>();
    image->SetSprite(eng::SpriteLibrary::Find(sprite));
    image->SetType(sliced ? eng::ui::ImageType::Sliced : eng::ui::ImageType::Simple);
    image->PreserveAspect = !sliced;
    image->RaycastTarget = false;
    return image;
}

// The chest slot's centre from the middle of the level pill (380 wide).
constexpr float SLOT_X = 128.0f;

// The level number where the endless game shows its score.
eng::GameObject* LevelCounter(eng::GameObject* hud, GameArcade& session) {
    eng::ui::RectDef def;
    def.AnchorMin = def.AnchorMax = {0.5f, 1.0f};
    def.Pivot = {0.5f, 1.0f};
    def.AnchoredPosition = {0.0f, -40.0f};
    def.SizeDelta = {380.0f, 130.0f};
    eng::GameObject& pill =
        eng::ui::RectTransform::Create("LevelCounter", hud, def).GetGameObject();
    Picture(pill, "ui_pill", true);
    eng::ui::RectTransform& value = eng::ui::RectTransform::Create("Value", &pill);
    value.Stretch();
    auto* text = value.GetGameObject().AddComponent<eng::ui::Text>();
    text->FontSize = 64.0f;
    text->Bold = true;
    text->OutlineColor = eng::Color::Hex(0x1B2A3A, 0.85f);
    text->OutlineWidth = 4.0f;
    text->WordWrap = false;
    text->RaycastTarget = false;
    session._currentLvlText = text;
    return &pill;
}

// The slot the chest flies to: a frame, and (child 0) the picture of the chest once taken. It
// sits at the right end of the level pill, above the strip the waiting sphere is aimed along, and
// takes the taps that land on it, so none drops a sphere.
void ChestSlot(eng::Transform& slot, eng::GameObject& levelPill) {
    eng::GameObject& object = slot.Owner();
    if (auto* rect = object.GetComponent<eng::ui::RectTransform>()) {
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({SLOT_X, -105.0f});
        rect->SetSizeDelta({100.0f, 104.0f});
    }
    if (eng::GameObject* value = levelPill.FindChild("Value")) {
        // The number keeps the pill's left part.
        value->GetComponent<eng::ui::RectTransform>()->SetOffsetMax({-120.0f, 0.0f});
    }
    eng::GameObject& taken =
        eng::ui::RectTransform::Create("Taken", &object, eng::ui::RectDef{}).GetGameObject();
    taken.GetComponent<eng::ui::RectTransform>()->Stretch({12.0f, 12.0f}, {-12.0f, -12.0f});
    Picture(taken, "chest_open", false);
    taken.SetActive(false);
    eng::ui::Image* frame = Picture(object, "ui_slot", true);
    frame->SetColor(eng::Color::Hex(0xFFFFFF, 0.85f));
    frame->RaycastTarget = true;
}

}  // namespace

ArcadeMode::Parts ArcadeMode::Build(eng::GameObject* worldParent, eng::GameObject* hudParent,
                                    const Def& def) {
    ArcadePrefabs::Register();
    Parts parts;
    parts.Field = FieldBuilder::BuildField(worldParent, hudParent);
    FieldBuilder::FieldParts& field = parts.Field;
    field.Root->SetName("ArcadeField");
    field.Hud.Root->SetName("ArcadeHud");
    GameArcade* session = field.Root->AddComponent<GameArcade>();
    parts.Session = session;
    FieldBuilder::Wire(*session, field, GameType::Arcade, FieldPrefabs::Catalogue(),
                       GameBalanceSettings::Shared());
    session->_rewardBeforeEnd = def.SecondChance;
    session->_winPanel = def.Win;
    session->_torBrain = def.Tutor;
    // Merges pay no points here: the level counter takes the score's place.
    field.Hud.ScorePanel->SetActive(false);
    parts.LvlCounter = LevelCounter(field.Hud.Root, *session);
    ChestSlot(*field.Hud.ChestSlot, *parts.LvlCounter);

    // The wall and the bosses live in the glass, so the screen fit scales them with it.
    eng::GameObject* wall = eng::GameObject::Create("Wall", field.Glass.Root);
    CustomGrid* grid = wall->AddComponent<CustomGrid>();
    grid->_gridSize = L::GRID;
    grid->_gridHorizontalOffset = L::COLUMN_STEP;
    grid->_gridVerticalOffset = L::ROW_STEP;
    grid->_offset = {L::FIRST_X, L::FIRST_Y, 0.0f};
    grid->_parent = &wall->GetTransform();
    grid->_windowPfb = ArcadePrefabs::WINDOW;
    parts.Grid = grid;
    auto* generator = wall->AddComponent<TestBlockGenerator>();
    generator->_grid = grid;
    generator->_pfbs = {ArcadePrefabs::BLOCK};
    parts.Generator = generator;
    session->_grid = grid;
    session->_blockGenerator = generator;

    eng::GameObject* stage = eng::GameObject::Create("Bosses", field.Glass.Root);
    stage->GetTransform().SetLocalPosition({0.0f, L::BOSS_Y, 0.0f});
    for (int id = 0; id < ArcadeAssets::BOSS_COUNT; ++id) {
        session->_bosses.push_back(ArcadePrefabs::BuildBoss(id, stage));
    }

    field.Hud.Root->AddComponent<FieldHudSession>();
    parts.Entry.GameType = GameType::Arcade;
    parts.Entry.SessionObjects = {field.Root, field.Hud.Root, &field.Hud.Input->GetGameObject()};
    parts.Entry.InputController = field.Hud.Input;
    // Hidden until the first arcade level starts.
    field.Root->SetActive(false);
    field.Hud.Root->SetActive(false);
    return parts;
}

// Appends to two lists, so a second call with the same parts would register the session twice. The
// grid and generator aren't passed on, as the session already points to them.
void ArcadeMode::AddTo(SessionsControl& control, const Parts& arcade) {
    control._sessions.push_back(arcade.Entry);
    control._fixSessionScale.push_back(arcade.Session);
    control._lvlCounter = arcade.LvlCounter;
}
