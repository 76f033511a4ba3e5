/*
 * Builds the glass as one object with walls, pictures, fail zone and aim clamps as its children,
 * all placed from FieldLayout in the glass's own units. The scaler is given the glass's transform,
 * so colliders, art and clamps change size together. Collision and looks are separate: the walls
 * carry no picture and the pictures carry no collider, so a change to one needs a matching change
 * to the other.
 */
#include "field/GlassBuilder.h"

#include "core/GameObject.h"
#include "field/FieldLayout.h"
#include "field/FieldPhysics.h"
#include "merge/FailZoneView.h"
#include "merge/GameFieldScaler.h"
#include "physics/BoxCollider2D.h"
#include "render/SpriteLibrary.h"
#include "render/SpriteRenderer.h"

namespace {

// Drawing orders around the spheres, whose face layers use 20: the back lies behind them, the
// front panes over them and the fail line over the panes.
constexpr int BACK_ORDER = -10;
constexpr int FRONT_ORDER = 30;
constexpr int LINE_ORDER = 35;
constexpr const char* FAIL_TAG = "Finish";

// A sprite stretched to a world size (sliced art keeps its borders).
eng::SpriteRenderer* Picture(eng::GameObject& parent, const char* name, const char* sprite,
                             eng::Vector2 at, eng::Vector2 size, int order) {
    eng::GameObject* object = eng::GameObject::Create(name, &parent);
    object->GetTransform().SetLocalPosition(at);
    auto* renderer =
        object->AddComponent<eng::SpriteRenderer>(eng::SpriteLibrary::Find(sprite), order);
    const eng::Vector2 natural = renderer->LocalSize();
    // A sprite without a size would mean dividing by zero, so it keeps its scale. Otherwise a
    // picture 2 units wide that is wanted at 0.48 gets a scale of 0.24.
    if (natural.x > 0.0f && natural.y > 0.0f) {
        object->GetTransform().SetLocalScale({size.x / natural.x, size.y / natural.y, 1.0f});
    }
    return renderer;
}

void Wall(eng::GameObject& parent, const char* name, eng::Vector2 center, eng::Vector2 size) {
    eng::GameObject* wall = eng::GameObject::Create(name, &parent);
    wall->GetTransform().SetLocalPosition(center);
    wall->AddComponent<eng::BoxCollider2D>(
        eng::BoxCollider2DDef{.Size = size, .Material = FieldPhysics::GlassMaterial()});
}

}  // namespace

GlassBuilder::Parts GlassBuilder::Build(eng::GameObject* parent) {
    using L = FieldLayout;
    Parts parts;
    eng::GameObject* glass = eng::GameObject::Create("Glass", parent);
    parts.Root = glass;
    parts.Scaler = glass->AddComponent<GameFieldScaler>();
    parts.Scaler->_transform = &glass->GetTransform();

    const float w = L::GLASS_HALF_WIDTH;
    const float t = L::WALL_THICKNESS;
    // From -7.2 to 4.4: a height of 11.6 with its middle at -1.4.
    const float height = L::RIM_Y - L::FLOOR_Y;
    const float midY = (L::RIM_Y + L::FLOOR_Y) * 0.5f;
    // Walls reach well above the rim so a pile pushed over the top cannot roll out of the glass.
    const float wallTop = L::ZONE_TOP_Y + 2.0f;
    // The walls start below the floor's top, at -7.8, and end at 8.8: height 16.6, centre 0.5. The
    // floor is 10.4 wide and runs under both walls, so the corners have no gap.
    const float wallHeight = wallTop - L::FLOOR_Y + t;
    Wall(*glass, "LeftWall", {-w - t * 0.5f, (wallTop + L::FLOOR_Y - t) * 0.5f}, {t, wallHeight});
    Wall(*glass, "RightWall", {w + t * 0.5f, (wallTop + L::FLOOR_Y - t) * 0.5f}, {t, wallHeight});
    Wall(*glass, "Floor", {0.0f, L::FLOOR_Y - t * 0.5f}, {2.0f * (w + t), t});

    Picture(*glass, "Back", "glass_back", {0.0f, midY}, {2.0f * w + 0.4f, height + 0.4f},
            BACK_ORDER);
    // The pane is centred 0.24 outside the inner side and is 0.48 wide, so its inner edge falls on
    // the collider's face at -4.6.
    Picture(*glass, "LeftGlass", "glass_wall", {-w - 0.24f, midY}, {0.48f, height + 0.3f},
            FRONT_ORDER);
    Picture(*glass, "RightGlass", "glass_wall", {w + 0.24f, midY}, {0.48f, height + 0.3f},
            FRONT_ORDER);
    // The width of 10.16 reaches the outer edges of both side panes, at ±5.08.
    Picture(*glass, "FloorGlass", "glass_floor", {0.0f, L::FLOOR_Y - 0.2f},
            {2.0f * w + 0.96f, 0.64f}, FRONT_ORDER);

    eng::GameObject* zone = eng::GameObject::Create("FailZone", glass);
    zone->SetTag(FAIL_TAG);
    // The zone spans 4.4 to 6.8 with its centre at 5.6, which is also the spawn height, so a new
    // sphere starts inside it.
    zone->GetTransform().SetLocalPosition({0.0f, (L::RIM_Y + L::ZONE_TOP_Y) * 0.5f});
    auto* trigger = zone->AddComponent<eng::BoxCollider2D>(
        eng::BoxCollider2DDef{.Size = {2.0f * w, L::ZONE_TOP_Y - L::RIM_Y}, .IsTrigger = true});
    auto* view = zone->AddComponent<FailZoneView>();
    view->_collider = trigger;
    // Drops cross the zone within half a second; only a sphere that lingers there warns.
    view->_delay = 0.6f;
    view->_normalColor = eng::Color::Hex(0xFFFFFF, 0.45f);
    view->_dangerColor = eng::Color::Hex(0xFF3B3B, 0.95f);
    eng::SpriteRenderer* line =
        Picture(*glass, "FailLine", "fail_line", {0.0f, L::RIM_Y}, {2.0f * w, 0.32f}, LINE_ORDER);
    view->_renderers = {line};
    // Comes after the colours and the line are set, as those are what it works on.
    view->ResetColor();
    parts.FailZone = view;

    eng::GameObject* left = eng::GameObject::Create("LeftClamp", glass);
    // The clamps end up at ±4.15. A sphere of radius 0.44 at scale 1 then clears the wall by 0.01;
    // a larger one reaches it.
    left->GetTransform().SetLocalPosition({-w + L::CLAMP_INSET, L::SPAWN_Y});
    eng::GameObject* right = eng::GameObject::Create("RightClamp", glass);
    right->GetTransform().SetLocalPosition({w - L::CLAMP_INSET, L::SPAWN_Y});
    parts.LeftClamp = &left->GetTransform();
    parts.RightClamp = &right->GetTransform();
    return parts;
}
