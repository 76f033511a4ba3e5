/*
 * Builds the arcade's world objects from code: a breakable block, a window cell with a chest, and
 * a boss. Register hands the block and window builders to the resource system by name, while
 * BuildBoss is called directly because it needs an id. The builders share a few helpers for
 * sprites, hit-point labels and static bodies, then fill the fields of ArcadeBlock, Chest and Boss
 * with pointers to the parts just made. A boss reuses ArcadeBlock for its hit points and collider,
 * so a hit on a boss can go through the same component as a hit on a brick.
 */
#include "arcade/ArcadePrefabs.h"

#include <memory>
#include <string>

#include "arcade/ArcadeBlock.h"
#include "arcade/Boss.h"
#include "arcade/Chest.h"
#include "arcade/ArcadeLayout.h"
#include "core/GameObject.h"
#include "core/Resources.h"
#include "core/Transform.h"
#include "field/EffectPrefabs.h"
#include "physics/BoxCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "render/Animator.h"
#include "render/AnimatorController.h"
#include "render/ParticleSystem.h"
#include "render/SpriteLibrary.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"
#include "tween/Tweens.h"

namespace {

using L = ArcadeLayout;

// The brick art is 128 pixels square at 100 pixels a unit.
constexpr float BRICK_ART = 1.28f;
// Outline colour of the hit-point labels, slightly see-through at alpha 0.9.
constexpr eng::Color LABEL_INK = eng::Color::Hex(0x2B2357, 0.9f);

// Palette copied into the _colors of a block when it is built. The order matters if a colour is
// picked by index, so add new ones at the end.
const eng::Color BLOCK_COLORS[] = {
    eng::Color::Hex(0xFF8A65), eng::Color::Hex(0xFFC94D), eng::Color::Hex(0x7ED88A),
    eng::Color::Hex(0x6EC6FF), eng::Color::Hex(0xB99CFF), eng::Color::Hex(0xFF8FC7),
};

// Creates a child with one sprite and returns the renderer, not the object, so callers can tint it
// at once and reach the object through GetGameObject. The local position is left alone, so the
// picture sits on its parent's origin.
eng::SpriteRenderer* Sprite(eng::GameObject* parent, const char* name, const std::string& sprite,
                            int order, eng::Vector3 scale) {
    eng::GameObject* object = eng::GameObject::Create(name, parent);
    object->GetTransform().SetLocalScale(scale);
    return object->AddComponent<eng::SpriteRenderer>(eng::SpriteLibrary::Find(sprite), order);
}

// Makes the label without text; the ArcadeBlock that gets the pointer holds it for later. The size
// is in world units, not pixels.
eng::TextRenderer* HpLabel(eng::GameObject* parent, float size, eng::Vector3 at) {
    eng::GameObject* object = eng::GameObject::Create("Hp", parent);
    object->GetTransform().SetLocalPosition(at);
    auto* label = object->AddComponent<eng::TextRenderer>();
    label->FontSize = size;
    label->OutlineColor = LABEL_INK;
    // The outline grows with the font, so both labels look alike: 0.36 gives 0.0432 on a brick and
    // 0.7 gives 0.084 on a boss.
    label->OutlineWidth = size * 0.12f;
    label->SetSortingOrder(L::LABEL_ORDER);
    return label;
}

eng::Rigidbody2DDef StaticBody() {
    eng::Rigidbody2DDef def;
    def.Type = eng::BodyType::Static;
    return def;
}

// Idle breathing on layer 0; layer 1 (weighted by the damage taken) switches to the hurt face.
std::shared_ptr<const eng::AnimatorController> BossController() {
    // Built on the first call and then shared by the bosses. It is const because a change for one
    // boss would show on the others.
    static const std::shared_ptr<const eng::AnimatorController> shared = [] {
        auto controller = std::make_shared<eng::AnimatorController>();
        eng::AnimatorLayer base;
        base.Name = "Base";
        // "Body" must match the child name used in BuildBoss, as "Hit" must for the hurt clip
        // below.
        eng::AnimationClip idle{1.6f, true, {"Body"}, {}};
        // The first and last keys are equal, so the loop has no jump: scale 1 at 0 s, 1.035 at 0.8
        // s and 1 again at 1.6 s, the clip's length.
        idle.Curves.push_back({eng::CurveProperty::Scale,
                               "",
                               "",
                               {{0.0f, 1.0f}, {0.8f, 1.035f}, {1.6f, 1.0f}},
                               false});
        base.States = {{"Idle", idle, 1.0f}};
        eng::AnimatorLayer damage;
        damage.Name = "Damage";
        // Starts without influence, so an unhurt boss shows the idle layer alone until the weight
        // is raised.
        damage.Weight = 0.0f;
        eng::AnimationClip hurt{0.5f, true, {"Hit"}, {}};
        // A faster and wider pulse than the idle one: from 0.97 to 1.03 and back in half a second.
        hurt.Curves.push_back({eng::CurveProperty::Scale,
                               "",
                               "",
                               {{0.0f, 0.97f}, {0.25f, 1.03f}, {0.5f, 0.97f}},
                               false});
        damage.States = {{"Hurt", hurt, 1.0f}};
        controller->Layers = {base, damage};
        return std::shared_ptr<const eng::AnimatorController>(std::move(controller));
    }();
    return shared;
}

struct BossLook {
    const char* Sprite;
    // The body's box in the figure's units (the figure stands on its feet at the origin).
    eng::Vector2 BodySize;
    // Height of the box's centre above the feet. With 1.2 and a body 2.1 high, the box runs from
    // 0.15 to 2.25 in the figure's units.
    float BodyY;
};

// Indexed by boss id. It needs at least ArcadeAssets::BOSS_COUNT rows, and for each sprite name
// there must be a second sprite with "_hit" added.
const BossLook BOSS_LOOKS[] = {
    {"boss_0", {2.4f, 2.1f}, 1.2f},
    {"boss_1", {2.4f, 2.1f}, 1.2f},
    {"boss_2", {2.4f, 2.1f}, 1.2f},
};

}  // namespace

void ArcadePrefabs::Register() {
    eng::Resources::RegisterPrefab(BLOCK, &BuildBlock);
    eng::Resources::RegisterPrefab(WINDOW, &BuildWindow);
}

eng::GameObject* ArcadePrefabs::BuildBlock(eng::GameObject* parent) {
    eng::GameObject* root = eng::GameObject::Create(BLOCK, parent);
    root->AddComponent<eng::Rigidbody2D>(StaticBody());
    // The collider takes the cell size directly because the root is unscaled; the art scale below
    // goes on the child pictures.
    auto* collider = root->AddComponent<eng::BoxCollider2D>(
        eng::BoxCollider2DDef{.Size = {L::BLOCK_WIDTH, L::BLOCK_HEIGHT}});
    auto* block = root->AddComponent<ArcadeBlock>();
    block->_collider = collider;
    // Stretches the square art to the cell: a width of 0.64 would give 0.64 / 1.28 = 0.5. The two
    // axes differ when the cell is not square.
    const eng::Vector3 art{L::BLOCK_WIDTH / BRICK_ART, L::BLOCK_HEIGHT / BRICK_ART, 1.0f};
    block->_ibage = Sprite(root, "Brick", "block", L::BLOCK_ORDER, art);
    block->_colors.assign(std::begin(BLOCK_COLORS), std::end(BLOCK_COLORS));
    // The name serves as both object name and sprite name. Cracks start hidden and are stored in
    // order of damage, so _cracks[0] is stage 1 and _cracks[2] is stage 3.
    for (int stage = 1; stage <= 3; ++stage) {
        const std::string name = "block_crack_" + std::to_string(stage);
        eng::SpriteRenderer* crack = Sprite(root, name.c_str(), name, L::CRACK_ORDER, art);
        crack->SetColor(eng::Color::Hex(0x3A2A4A, 0.8f));
        crack->GetGameObject().SetActive(false);
        block->_cracks.push_back(&crack->GetGameObject());
    }
    block->_hpText = HpLabel(root, 0.36f, {0.0f, -0.01f, 0.0f});
    return root;
}

// Layers a darkened brick as the frame, the chest over it and the glass on top, one order below
// the labels. It has no ArcadeBlock and so no hit points; Chest holds the image's transform and
// the glass object.
eng::GameObject* ArcadePrefabs::BuildWindow(eng::GameObject* parent) {
    eng::GameObject* root = eng::GameObject::Create(WINDOW, parent);
    eng::SpriteRenderer* frame =
        Sprite(root, "Frame", "block", L::BLOCK_ORDER,
               {L::BLOCK_WIDTH / BRICK_ART, L::BLOCK_HEIGHT / BRICK_ART, 1.0f});
    frame->SetColor(eng::Color::Hex(0x1B2A3A, 0.45f));
    auto* chest = root->AddComponent<Chest>();
    chest->_chestImage =
        &Sprite(root, "ChestImage", "chest", L::CRACK_ORDER, {0.33f, 0.33f, 1.0f})->GetTransform();
    chest->_glass = &Sprite(root, "Glass", "chest_glass", L::LABEL_ORDER - 1, {0.36f, 0.32f, 1.0f})
                         ->GetGameObject();
    root->AddComponent<eng::Rigidbody2D>(StaticBody());
    // A trigger reports the overlap without stopping the ball. At 80% of the cell, a touch on the
    // outer tenth at either side does not count.
    root->AddComponent<eng::BoxCollider2D>(eng::BoxCollider2DDef{
        .Size = {L::BLOCK_WIDTH * 0.8f, L::BLOCK_HEIGHT * 0.8f}, .IsTrigger = true});
    return root;
}

// Splits the boss into siblings under one root: the animated figure, the block with collider and
// label, and the defeat effect. Scaling the figure therefore leaves the physics alone. The root is
// switched off first and is returned that way, so the caller decides when the boss appears.
Boss* ArcadePrefabs::BuildBoss(int id, eng::GameObject* parent) {
    // The remainder lets ids past the last boss start over with the first look; the id must not be
    // negative.
    const BossLook& look = BOSS_LOOKS[id % ArcadeAssets::BOSS_COUNT];
    eng::GameObject* root = eng::GameObject::Create("Boss" + std::to_string(id), parent);
    root->SetActive(false);
    auto* boss = root->AddComponent<Boss>();
    boss->_id = id;
    boss->_thisTransform = &root->GetTransform();

    eng::GameObject* figure = eng::GameObject::Create("Figure", root);
    figure->GetTransform().SetLocalScale(L::BOSS_SCALE);
    const std::string body = look.Sprite;
    Sprite(figure, "Body", body, L::BLOCK_ORDER, {1.0f, 1.0f, 1.0f});
    // The hurt face has the same place and order as the body and starts hidden, so the two should
    // not show together.
    Sprite(figure, "Hit", body + "_hit", L::BLOCK_ORDER, {1.0f, 1.0f, 1.0f})
        ->GetGameObject()
        .SetActive(false);
    boss->_currentAnimator = figure->AddComponent<eng::Animator>(BossController());

    eng::GameObject* blockObject = eng::GameObject::Create("Block", root);
    blockObject->AddComponent<eng::Rigidbody2D>(StaticBody());
    // The block object is not under the scaled figure, so the box size, its offset and the label's
    // height are multiplied by BOSS_SCALE by hand. Leave one out and it no longer fits the
    // picture.
    const eng::Vector2 size = look.BodySize * L::BOSS_SCALE;
    auto* collider = blockObject->AddComponent<eng::BoxCollider2D>(
        eng::BoxCollider2DDef{.Size = size, .Offset = {0.0f, look.BodyY * L::BOSS_SCALE}});
    auto* block = blockObject->AddComponent<ArcadeBlock>();
    block->_collider = collider;
    block->_hpText = HpLabel(blockObject, 0.7f, {0.0f, 0.62f * L::BOSS_SCALE, 0.0f});
    boss->_currentArcadeBlock = block;

    // The defeat: rays behind the figure and a burst of confetti.
    eng::GameObject* vfx = eng::GameObject::Create("Vfx", root);
    // Centred on the body, at the same height as the collider's offset, not at the feet.
    vfx->GetTransform().SetLocalPosition({0.0f, look.BodyY * L::BOSS_SCALE, 0.0f});
    eng::SpriteRenderer* rays =
        Sprite(vfx, "Rays", "fx_rays", L::BLOCK_ORDER - 1, {1.6f, 1.6f, 1.0f});
    rays->SetColor(eng::Color::Hex(0xFFE27A, 0.85f));
    boss->_rays = &rays->GetTransform();  // they turn while the effect shows
    // Build may return null; the defeat then shows the rays alone.
    if (eng::GameObject* burst = EffectPrefabs::Build(4, vfx)) {
        burst->GetTransform().SetLocalScale(3.0f);
        std::vector<eng::ParticleSystem*> systems;
        burst->GetComponentsInChildren(systems, true);
        for (eng::ParticleSystem* system : systems) {
            // Lets the confetti start by itself when the effect object, switched off below, is
            // turned on.
            system->PlayOnAwake = true;
        }
    }
    vfx->SetActive(false);
    boss->_vfx = vfx;
    return boss;
}
