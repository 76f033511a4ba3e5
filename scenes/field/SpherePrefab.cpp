/*
 * Builds one sphere: body, collider and view on the root, and the animator with its three face
 * layers on a child. The view is handed pointers to these at the end, so it depends on the whole
 * tree staying together.
 */
#include "field/SpherePrefab.h"

#include "core/GameObject.h"
#include "field/FieldLayout.h"
#include "field/FieldPhysics.h"
#include "field/SphereFace.h"
#include "merge/SphereCollider.h"
#include "merge/SphereView.h"
#include "physics/Rigidbody2D.h"
#include "render/Animator.h"
#include "render/SpriteRenderer.h"

eng::GameObject* SpherePrefab::Build(eng::GameObject* parent) {
    eng::GameObject* root = eng::GameObject::Create(NAME, parent);
    root->SetTag(TAG);
    auto* body = root->AddComponent<eng::Rigidbody2D>(FieldPhysics::SphereBody());
    root->AddComponent<SphereCollider>(eng::CircleCollider2DDef{
        .Radius = FieldLayout::SPHERE_RADIUS, .Material = FieldPhysics::SphereMaterial()});
    auto* view = root->AddComponent<SphereView>();

    // The art's body circle drawn exactly over the collider.
    eng::GameObject* faces = eng::GameObject::Create(SphereFace::FACES, root);
    // The art's body radius is 114 / 100 = 1.14 units, and 0.44 × 100 / 114 ≈ 0.386 brings it down
    // to 0.44. Scaling this child leaves the collider on the root alone.
    faces->GetTransform().SetLocalScale(FieldLayout::SPHERE_RADIUS *
                                        FieldLayout::ART_PIXELS_PER_UNIT /
                                        FieldLayout::ART_BODY_RADIUS_PX);
    auto* animator = faces->AddComponent<eng::Animator>(SphereFace::Controller());
    eng::SpriteRenderer* layers[3] = {};
    // These names must match the ones in SphereFace's clips, which pick the face to show by name.
    const char* names[3] = {"Face1", "Face2", "Face3"};
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* layer = eng::GameObject::Create(names[i], faces);
        // The layers start with an empty sprite, as the template has no rank yet.
        layers[i] = layer->AddComponent<eng::SpriteRenderer>(eng::Sprite{}, 20);
        // Only the first face is on, matching the animator's default state, Idle.
        layer->SetActive(i == 0);
    }
    view->_currentTransform = &root->GetTransform();
    view->_rb = body;
    view->_anim = animator;
    view->_sprite1 = layers[0];
    view->_sprite2 = layers[1];
    view->_sprite3 = layers[2];
    return root;
}
