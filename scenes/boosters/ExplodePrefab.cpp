#include "boosters/ExplodePrefab.h"

#include "boosters/ExplodeEx.h"
#include "core/GameObject.h"
#include "render/ParticleSystem.h"
#include "render/SpriteLibrary.h"

namespace {

// Flames over the sphere's face, the halo behind the sphere.
constexpr int FLAME_ORDER = 22;
constexpr int HALO_ORDER = 8;

// Sizes are for a sphere of rank scale 1 (the effect is scaled with the sphere).
void Flames(eng::GameObject& object) {
    auto* flames = object.AddComponent<eng::ParticleSystem>();
    flames->SetSprite(eng::SpriteLibrary::Find("particle_flame"));
    flames->SetSortingOrder(FLAME_ORDER);
    flames->Looping = true;
    flames->PlayOnAwake = true;
    flames->Duration = 1.0f;
    flames->MaxParticles = 48;
    flames->RateOverTime = 60.0f;
    flames->StartLifetime = {0.35f, 0.6f};
    flames->StartSpeed = {0.5f, 1.1f};
    flames->StartSize = {0.3f, 0.48f};
    flames->StartColor = eng::Color::Hex(0xFF9A2E);
    flames->LifetimeStartTint = eng::Color::Hex(0xFFF0B0);
    flames->LifetimeEndTint = eng::Color::Hex(0xFF3A10, 0.0f);
    flames->ShapeRadius = 0.32f;
    flames->ArcDegrees = 80.0f;
    flames->DirectionDegrees = 90.0f;
    flames->GravityModifier = -0.08f;
    flames->EndSizeMultiplier = 0.3f;
}

void Halo(eng::GameObject& object) {
    auto* halo = object.AddComponent<eng::ParticleSystem>();
    halo->SetSprite(eng::SpriteLibrary::Find("particle_glow"));
    halo->SetSortingOrder(HALO_ORDER);
    halo->Looping = true;
    halo->PlayOnAwake = true;
    halo->Duration = 1.0f;
    halo->MaxParticles = 8;
    halo->RateOverTime = 6.0f;
    halo->StartLifetime = {0.6f, 0.8f};
    halo->StartSpeed = {0.0f, 0.05f};
    halo->StartSize = {1.15f, 1.3f};
    halo->StartColor = eng::Color::Hex(0xFF6A10, 0.9f);
    halo->LifetimeStartTint = eng::Color::White();
    halo->LifetimeEndTint = eng::Color::Clear();
    halo->EndSizeMultiplier = 1.25f;
}

}  // namespace

eng::GameObject* ExplodePrefab::Build(eng::GameObject* parent) {
    eng::GameObject* root = eng::GameObject::Create(NAME, parent);
    auto* ex = root->AddComponent<ExplodeEx>();
    ex->_type = SphereExtentionsType::Explode;
    ex->_secondsDelay = SECONDS_DELAY;
    ex->_scaleCoef = SCALE_COEF;
    ex->_explodeVelocity = EXPLODE_VELOCITY;
    ex->_prefab = NAME;
    eng::GameObject* burning = eng::GameObject::Create("Burning", root);
    burning->SetActive(false);
    Flames(*burning);
    Halo(*eng::GameObject::Create("Halo", burning));
    ex->_particleSystem = burning;
    return root;
}
