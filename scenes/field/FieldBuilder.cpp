/*
 * Assembles a play field with its interface and hands the pieces to the session that plays on
 * them. BuildDefaultMode is the path for the endless game: BuildField creates the objects, Wire
 * points the session, the aiming input and the score keeper at them, and then the mode's own links
 * and its switcher entry are filled in. BuildSessionsControl reads that entry, so it comes last.
 * The parts refer to one another through raw pointers, so what is wired together has to live
 * equally long.
 */
#include "field/FieldBuilder.h"

#include <string>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "field/EffectPrefabs.h"
#include "field/FieldHudSession.h"
#include "field/FieldLayout.h"
#include "field/FieldPrefabs.h"
#include "merge/BaseGameConfig.h"
#include "merge/GameBalanceSettings.h"
#include "merge/GameSession.h"
#include "merge/InputController.h"
#include "merge/ParticleHandler.h"
#include "merge/PoolHolder.h"
#include "merge/ScoreListner.h"
#include "merge/SessionsControl.h"
#include "render/Camera.h"
#include "render/SpriteLibrary.h"
#include "render/SpriteRenderer.h"
#include "ui/Canvas.h"

namespace {

// Lower than the slime's jelly (6) and the spheres (10 to 20), so the scenery stays behind both.
constexpr int SCENERY_ORDER = -5;

// The chevrons over the waiting sphere and a dotted guide down to the floor.
void Scenery(eng::GameObject& spawn) {
    eng::GameObject* scenery = eng::GameObject::Create("Scenery", &spawn);
    eng::GameObject* marker = eng::GameObject::Create("Marker", scenery);
    // In field units this is 5.6 + 1.15 = 6.75, just under the top of the fail zone at 6.8.
    marker->GetTransform().SetLocalPosition({0.0f, 1.15f});
    marker->GetTransform().SetLocalScale(0.7f);
    marker->AddComponent<eng::SpriteRenderer>(eng::SpriteLibrary::Find("spawn_marker"),
                                              SCENERY_ORDER);
    eng::GameObject* guide = eng::GameObject::Create("AimLine", scenery);
    const eng::Sprite dots = eng::SpriteLibrary::Find("aim_line");
    constexpr float SEGMENT = 0.64f;
    const float depth = FieldLayout::SPAWN_Y - FieldLayout::FLOOR_Y;
    // The depth is 5.6 + 7.2 = 12.8, which gives 19 segments from -1.0 down to -12.52; the strict
    // test keeps each centre above the floor, the last one by 0.28 units.
    for (float y = -1.0f; y > -depth; y -= SEGMENT) {
        eng::GameObject* segment = eng::GameObject::Create("Dots", guide);
        segment->GetTransform().SetLocalPosition({0.0f, y});
        auto* renderer = segment->AddComponent<eng::SpriteRenderer>(dots, SCENERY_ORDER);
        renderer->SetColor(eng::Color::Hex(0xFFFFFF, 0.35f));
    }
}

}  // namespace

eng::Camera* FieldBuilder::BuildCamera(eng::GameObject* parent) {
    eng::GameObject* object = eng::GameObject::Create("MainCamera", parent);
    object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = object->AddComponent<eng::Camera>();
    // The orthographic size is half the visible height, so 9.6 shows 19.2 units.
    camera->OrthographicSize = FieldLayout::CAMERA_HALF_HEIGHT;
    camera->BackgroundColor = eng::Color::Hex(0x1B2A3A);
    return camera;
}

void FieldBuilder::MapCanvasToCamera(eng::ui::Canvas& canvas, const eng::Camera& camera) {
    const eng::Vector2 canvasSize = canvas.CanvasSize();
    // Without a height the scale below would divide by zero; the mapping is then left as it was.
    if (canvasSize.y <= 0.0f) {
        return;
    }
    // World units per canvas unit: a view 19.2 high on a canvas 1920 high gives 0.01. Only the
    // heights are compared, so one scale serves both axes.
    canvas.SetWorldMapping(camera.GetTransform().Position().XY(),
                           camera.ViewSize().y / canvasSize.y);
}

FieldBuilder::FieldParts FieldBuilder::BuildField(eng::GameObject* worldParent,
                                                  eng::GameObject* hudParent) {
    // Comes first because the sphere pool and the effects handler below are given prefab names,
    // not objects.
    FieldPrefabs::Register();
    FieldParts field;
    field.Root = eng::GameObject::Create("Field", worldParent);
    field.Glass = GlassBuilder::Build(field.Root);

    // Outside the glass, so the screen fit of the glass does not scale the waiting sphere twice.
    eng::GameObject* spawnLine = eng::GameObject::Create("SpawnLine", field.Root);
    spawnLine->GetTransform().SetLocalPosition({0.0f, FieldLayout::SPAWN_Y});
    eng::GameObject* spawn = eng::GameObject::Create("SpawnPoint", spawnLine);
    // Has to be the spawn point's first child, since the waiting sphere is expected right after
    // it.
    Scenery(*spawn);
    field.SpawnPoint = &spawn->GetTransform();

    eng::GameObject* spheres = eng::GameObject::Create("Spheres", field.Root);
    field.Pool = spheres->AddComponent<PoolHolder>();
    field.Pool->_pfb = FieldPrefabs::SPHERE;
    field.Pool->_parent = spheres;

    // The pools are made when the handler wakes: configure it first.
    eng::GameObject* effects = eng::GameObject::Create("Effects", field.Root);
    effects->SetActive(false);
    field.Particles = effects->AddComponent<ParticleHandler>();
    // Names and pool sizes are separate lists for the same effects, so a new effect needs an entry
    // in both.
    field.Particles->particle = EffectPrefabs::Names();
    field.Particles->poolSize = EffectPrefabs::PoolSizes();
    effects->SetActive(true);

    field.Hud = FieldHud::Build(hudParent);
    return field;
}

void FieldBuilder::Wire(BaseSession& session, const FieldParts& field, GameType type,
                        const BaseGameConfig& config, const GameBalanceSettings& balance) {
    // The session keeps the addresses of the catalogue and the balance, so both must outlive it.
    session._config = &config;
    session.settings = &balance;
    session.pool = field.Pool;
    // Up to the top of the fail zone: a full glass reaches into it before the game is lost.
    session.GlassArea =
        2.0f * FieldLayout::GLASS_HALF_WIDTH * (FieldLayout::ZONE_TOP_Y - FieldLayout::FLOOR_Y);
    session.SphereBaseRadius = FieldLayout::SPHERE_RADIUS;
    // Left, right, floor and top: -4.6, 4.6, -7.2 and 6.8, the same rectangle whose area above
    // comes to 9.2 × 14 = 128.8.
    session.GlassBounds = {-FieldLayout::GLASS_HALF_WIDTH, FieldLayout::GLASS_HALF_WIDTH,
                           FieldLayout::FLOOR_Y, FieldLayout::ZONE_TOP_Y};
    session._particleHandler = field.Particles;
    session._tempSpawnPoint = field.SpawnPoint;
    session._nextSphereShower = field.Hud.NextSphere;
    session._chestViewTransform = field.Hud.ChestSlot;
    session.gameType = type;
    InputController* input = field.Hud.Input;
    // The input starts from the same spawn point as the session and takes its limits from the same
    // glass, so both have to come from one field.
    input->_startPose = field.SpawnPoint;
    input->_gameSession = &session;
    input->_leftClamp = field.Glass.LeftClamp;
    input->_rightClamp = field.Glass.RightClamp;
    input->gameType = type;
    // FieldHud builds a score keeper for other modes too, but there it gets no settings or effects
    // from here and the session's holder is not touched.
    if (type == GameType::Default) {
        session._scoresHolder = field.Hud.Score;
        field.Hud.Score->settings = &balance;
        field.Hud.Score->_particleHandler = field.Particles;
    }
}

FieldBuilder::DefaultMode FieldBuilder::BuildDefaultMode(eng::GameObject* worldParent,
                                                         eng::GameObject* hudParent,
                                                         const DefaultModeDef& def) {
    DefaultMode mode;
    mode.Field = BuildField(worldParent, hudParent);
    // A catalogue passed in is used as it is; only the shared one has its sprites resolved here.
    const BaseGameConfig& config = def.Config != nullptr ? *def.Config : FieldPrefabs::Catalogue();
    const GameBalanceSettings& balance =
        def.Balance != nullptr ? *def.Balance : GameBalanceSettings::Shared();
    // Sits on the field's root, so deactivating the field takes its session along.
    mode.Session = mode.Field.Root->AddComponent<GameSession>();
    Wire(*mode.Session, mode.Field, GameType::Default, config, balance);
    mode.Session->_endGame = def.End;
    mode.Session->_rewardBeforeEnd = def.SecondChance;
    mode.Session->_panels = def.Panels;
    mode.Session->_uiHider = mode.Field.Hud.Hider;
    mode.Session->_torbrain = def.Tutor;
    mode.Session->_extentionsController = def.Extentions;
    // The score keeper and the session share one end-of-game object, which is null if the caller
    // gave none.
    mode.Field.Hud.Score->_endGame = def.End;
    mode.Entry.GameType = GameType::Default;
    // The interface goes with its mode, so another mode's field shows its own instead.
    mode.Field.Hud.Root->AddComponent<FieldHudSession>();
    mode.Entry.SessionObjects = {mode.Field.Root, mode.Field.Hud.Root, mode.Field.Hud.ScorePanel,
                                 &mode.Field.Hud.Input->GetGameObject()};
    mode.Entry.InputController = mode.Field.Hud.Input;
    return mode;
}

SessionsControl* FieldBuilder::BuildSessionsControl(eng::GameObject* parent,
                                                    const DefaultMode& mode) {
    auto* control =
        eng::GameObject::Create("SessionsControl", parent)->AddComponent<SessionsControl>();
    // The entry and the plain object list must describe the same mode, so both come from
    // mode.Entry, which BuildDefaultMode has to have filled.
    control->_sessions = {mode.Entry};
    control->sessions = mode.Entry.SessionObjects;
    control->_fixSessionScale = {mode.Session};
    control->_scoreListner = mode.Field.Hud.ScorePanel;
    return control;
}
