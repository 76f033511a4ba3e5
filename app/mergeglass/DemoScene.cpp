/*
 * Sets up a playable test scene: a camera and background, a glass made of three static walls, and
 * a canvas with a title, a counter and a button. DropSphere adds one physics sphere and serves
 * both the opening batch and the button. The file-level count g_dropped links the two: it chooses
 * the spawn height and feeds the counter text, and each build starts it again at zero.
 */
#include "DemoScene.h"

#include <string>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "physics/Physics.h"
#include "render/Camera.h"
#include "render/SpriteLibrary.h"
#include "render/SpriteRenderer.h"
#include "ui/Ui.h"

namespace mergeglass {
namespace {

using namespace eng;

// World units. The half width and the bottom mark the inner faces of the glass; the wall thickness
// is added outside them.
constexpr float GLASS_HALF_WIDTH = 4.4f;
constexpr float GLASS_BOTTOM = -6.0f;
constexpr float GLASS_TOP = 4.5f;
constexpr float WALL = 0.4f;

// Creates a static box whose collider and picture both cover `size`, whatever the pixel size of
// the sprite.
GameObject* Wall(GameObject* parent, const char* name, Vector2 center, Vector2 size,
                 const char* sprite) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(center);
    Rigidbody2DDef body;
    body.Type = BodyType::Static;
    go->AddComponent<Rigidbody2D>(body);
    BoxCollider2DDef box;
    box.Size = size;
    go->AddComponent<BoxCollider2D>(box);
    Sprite s = SpriteLibrary::Find(sprite);
    auto* r = go->AddComponent<SpriteRenderer>(s, 5);
    if (s.IsValid()) {
        // Scale is the wanted size over the sprite's natural size. A 64 px sprite at 100 pixels
        // per unit is 0.64 wide, so a 0.4 wall gets 0.625, and the collider set to 0.64 below
        // comes back to 0.4.
        go->GetTransform().SetLocalScale(
            Vector3{size.x * s.PixelsPerUnit / static_cast<float>(s.Width),
                    size.y * s.PixelsPerUnit / static_cast<float>(s.Height), 1.0f});
        // The collider scales with the transform: keep its world size as given.
        go->GetComponent<BoxCollider2D>()->SetSize(
            {static_cast<float>(s.Width) / s.PixelsPerUnit,
             static_cast<float>(s.Height) / s.PixelsPerUnit});
    } else {
        // Without a sprite the scale is not changed here, so the collider keeps the size it was
        // created with.
        r->SetColor(Color::Hex(0x9FD8FF, 0.6f));
    }
    return go;
}

int g_dropped = 0;

void DropSphere(GameObject* field, ui::Text* label) {
    int rank = Random::Range(0, 5);
    GameObject* go = GameObject::Create("Sphere", field);
    // Start heights cycle through six steps from 4.0 to 10.5, which spreads out spheres dropped in
    // the same moment. Even at rank 5 the radius is 1.25, so x within 3 keeps a sphere inside the
    // walls at 4.4.
    go->GetTransform().SetLocalPosition(
        {Random::Range(-3.0f, 3.0f), GLASS_TOP - 0.5f + 1.3f * static_cast<float>(g_dropped % 6)});
    float diameter = 0.9f + 0.32f * static_cast<float>(rank);
    Sprite s = SpriteLibrary::Find("sphere_" + std::to_string(rank) + "_face_1");
    // Smaller ranks get the higher order value, and ranks up to 5 stay above the 5 used by the
    // walls.
    go->AddComponent<SpriteRenderer>(s, 20 - rank);
    // Sphere art: a 114 px radius body in a 256 px sprite.
    float spriteUnits = s.IsValid() ? static_cast<float>(s.Width) / s.PixelsPerUnit : 1.0f;
    // The body is 2 * 114 = 228 px wide, and size and collider follow it rather than the whole
    // sprite. At 256 px and 100 pixels per unit it is 2.28 units, so rank 0 scales by 0.9 / 2.28
    // and its local radius 1.14 becomes 0.45. Without a sprite both factors are 1, and the scale
    // is simply the diameter.
    float bodyFraction = s.IsValid() ? 228.0f / static_cast<float>(s.Width) : 1.0f;
    go->GetTransform().SetLocalScale(diameter / (spriteUnits * bodyFraction));
    Rigidbody2DDef body;
    // The added 0.2 keeps rank 0 from having zero mass.
    body.Mass = static_cast<float>(rank) + 0.2f;
    body.AngularVelocity = Random::Range(-120.0f, 120.0f);
    go->AddComponent<Rigidbody2D>(body);
    CircleCollider2DDef circle;
    circle.Radius = spriteUnits * bodyFraction * 0.5f;
    circle.Material.Bounciness = 0.35f;
    circle.Material.Friction = 0.3f;
    go->AddComponent<CircleCollider2D>(circle);
    ++g_dropped;
    if (label != nullptr) {
        label->SetText("Spheres: " + std::to_string(g_dropped));
    }
}

// Used for any sprite-backed element, the button included. The sprite itself decides the mode:
// sliced when it has slice data, otherwise simple.
ui::Image& Panel(GameObject* parent, const char* name, const char* sprite, ui::RectDef def) {
    auto& rect = ui::RectTransform::Create(name, parent, def);
    auto* image = rect.GetGameObject().AddComponent<ui::Image>();
    Sprite s = SpriteLibrary::Find(sprite);
    image->SetSprite(s);
    image->SetType(s.IsSliced() ? ui::ImageType::Sliced : ui::ImageType::Simple);
    return *image;
}

}  // namespace

void BuildDemoScene() {
    // Must come before the first drop, or a rebuilt scene would carry on from the old count.
    g_dropped = 0;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->OrthographicSize = 9.6f;
    camera->BackgroundColor = Color::Hex(0x7FC8F8);

    GameObject* background = GameObject::Create("Background");
    Sprite bg = SpriteLibrary::Find("bg_game");
    background->AddComponent<SpriteRenderer>(bg, -100);
    if (bg.IsValid()) {
        // Stretches the picture to 10.8 by 19.2 units whatever its pixel size; 19.2 is twice the
        // camera size of 9.6.
        background->GetTransform().SetLocalScale(
            Vector3{10.8f * bg.PixelsPerUnit / static_cast<float>(bg.Width),
                    19.2f * bg.PixelsPerUnit / static_cast<float>(bg.Height), 1.0f});
    }

    GameObject* field = GameObject::Create("Field");
    float height = GLASS_TOP - GLASS_BOTTOM;
    // Centres are shifted outward by half a wall, so the inner faces lie exactly at -4.4 and 4.4.
    // The floor's top is at -6, and its width of 9.6 reaches under both walls.
    Wall(field, "LeftWall", {-GLASS_HALF_WIDTH - WALL * 0.5f, GLASS_BOTTOM + height * 0.5f},
         {WALL, height}, "glass_wall");
    Wall(field, "RightWall", {GLASS_HALF_WIDTH + WALL * 0.5f, GLASS_BOTTOM + height * 0.5f},
         {WALL, height}, "glass_wall");
    Wall(field, "Floor", {0.0f, GLASS_BOTTOM - WALL * 0.5f},
         {GLASS_HALF_WIDTH * 2.0f + WALL * 2.0f, WALL}, "glass_floor");

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<ui::RectTransform>();
    canvasObject->AddComponent<ui::Canvas>();

    ui::RectDef titleDef;
    titleDef.AnchorMin = titleDef.AnchorMax = {0.5f, 1.0f};
    titleDef.Pivot = {0.5f, 1.0f};
    titleDef.AnchoredPosition = {0.0f, -80.0f};
    titleDef.SizeDelta = {900.0f, 160.0f};
    Panel(canvasObject, "TitleCard", "ui_panel", titleDef);
    ui::RectDef labelDef;
    // Anchors at opposite corners with no extra size make the label fill its parent. The button's
    // label reuses this definition.
    labelDef.AnchorMin = {0.0f, 0.0f};
    labelDef.AnchorMax = {1.0f, 1.0f};
    labelDef.SizeDelta = {0.0f, 0.0f};
    auto& labelRect =
        ui::RectTransform::Create("Label", canvasObject->FindChild("TitleCard"), labelDef);
    auto* label = labelRect.GetGameObject().AddComponent<ui::Text>();
    label->FontSize = 64.0f;
    label->Bold = true;
    label->SetColor(Color::Hex(0x3A2E6E));
    label->SetText("Merge Glass");

    ui::RectDef countDef;
    countDef.AnchorMin = countDef.AnchorMax = {0.5f, 1.0f};
    countDef.Pivot = {0.5f, 1.0f};
    countDef.AnchoredPosition = {0.0f, -260.0f};
    countDef.SizeDelta = {800.0f, 80.0f};
    auto& countRect = ui::RectTransform::Create("Count", canvasObject, countDef);
    auto* count = countRect.GetGameObject().AddComponent<ui::Text>();
    count->FontSize = 48.0f;
    count->OutlineWidth = 3.0f;
    count->OutlineColor = Color::Hex(0x2B2159);

    ui::RectDef buttonDef;
    buttonDef.AnchorMin = buttonDef.AnchorMax = {0.5f, 0.0f};
    buttonDef.Pivot = {0.5f, 0.0f};
    buttonDef.AnchoredPosition = {0.0f, 90.0f};
    buttonDef.SizeDelta = {520.0f, 170.0f};
    auto& buttonImage = Panel(canvasObject, "Drop", "ui_button_green", buttonDef);
    auto* button = buttonImage.GetGameObject().AddComponent<ui::Button>();
    auto& buttonLabelRect =
        ui::RectTransform::Create("Label", &buttonImage.GetGameObject(), labelDef);
    auto* buttonLabel = buttonLabelRect.GetGameObject().AddComponent<ui::Text>();
    buttonLabel->FontSize = 60.0f;
    buttonLabel->Bold = true;
    buttonLabel->OutlineWidth = 3.0f;
    buttonLabel->OutlineColor = Color::Hex(0x1E6B2A);
    buttonLabel->SetText("Drop");
    // The click handler runs after this function has returned, so it holds Refs rather than raw
    // pointers and tests the field before using it. DropSphere checks the label for null itself.
    Ref<GameObject> fieldRef(field);
    Ref<ui::Text> countRef(count);
    button->OnClick.Subscribe([fieldRef, countRef] {
        if (fieldRef) {
            DropSphere(fieldRef.Get(), countRef.Get());
        }
    });
    // Twelve drops go through the six start heights twice. The first of them also gives the
    // counter its text.
    for (int i = 0; i < 12; ++i) {
        DropSphere(field, count);
    }
    Log::Info("Demo scene ready");
}

}  // namespace mergeglass
