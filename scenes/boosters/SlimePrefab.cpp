#include "boosters/SlimePrefab.h"

#include <string>

#include "boosters/SlimeSphere.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "field/FieldLayout.h"
#include "field/FieldPhysics.h"
#include "physics/CircleCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "render/SpriteLibrary.h"
#include "render/SpriteRenderer.h"

namespace {

// Behind every sphere (ranks sort 10 to 20), the slots just over the jelly, the film over them.
constexpr int BACK_ORDER = 6;
constexpr int SLOT_ORDER = 7;
constexpr int FRONT_ORDER = 24;

// Slot centres in world units from the slime's centre, below the face.
constexpr eng::Vector2 SLOTS[] = {{-0.25f, -0.1f}, {0.25f, -0.1f}, {0.0f, -0.38f}};
// The dimple art is 116 px across at 100 px a unit; a slot is drawn 0.44 units wide.
constexpr float SLOT_ART_SCALE = 0.44f / 1.16f;

}  // namespace

eng::GameObject* SlimePrefab::Build(eng::GameObject* parent) {
    eng::GameObject* root = eng::GameObject::Create(NAME, parent);
    eng::Rigidbody2DDef bodyDef = FieldPhysics::SphereBody();
    bodyDef.Mass = MASS;
    auto* body = root->AddComponent<eng::Rigidbody2D>(bodyDef);
    root->AddComponent<eng::CircleCollider2D>(
        eng::CircleCollider2DDef{.Radius = RADIUS, .Material = FieldPhysics::SphereMaterial()});
    auto* slime = root->AddComponent<SlimeSphere>();
    slime->_rb = body;
    slime->_range = RANGE;

    const float artScale =
        RADIUS * FieldLayout::ART_PIXELS_PER_UNIT / FieldLayout::ART_BODY_RADIUS_PX;
    eng::GameObject* back = eng::GameObject::Create("Back", root);
    back->GetTransform().SetLocalScale(artScale);
    back->AddComponent<eng::SpriteRenderer>(eng::SpriteLibrary::Find("slime_back"), BACK_ORDER);
    int index = 0;
    for (const eng::Vector2 at : SLOTS) {
        eng::GameObject* slot = eng::GameObject::Create("Slot" + std::to_string(index++), root);
        slot->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
        eng::GameObject* dimple = eng::GameObject::Create("Dimple", slot);
        dimple->GetTransform().SetLocalScale(SLOT_ART_SCALE);
        dimple->AddComponent<eng::SpriteRenderer>(eng::SpriteLibrary::Find("slime_slot"),
                                                  SLOT_ORDER);
        slime->_positions.push_back(&slot->GetTransform());
    }
    eng::GameObject* front = eng::GameObject::Create("Front", root);
    front->GetTransform().SetLocalScale(artScale);
    front->AddComponent<eng::SpriteRenderer>(eng::SpriteLibrary::Find("slime_front"), FRONT_ORDER);
    return root;
}
