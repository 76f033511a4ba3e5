/*
 * Builds the explosion extension for a sphere: a root with ExplodeEx and two hidden children, one
 * burning and one blasting. The particle systems are set to play on awake, so ExplodeEx, which
 * holds both children, starts an effect by activating its object. The burning effect loops until
 * it is switched off, while the blast emits one burst per system and dies out.
 */
#include "boosters/ExplodePrefab.h"

#include "boosters/ExplodeEx.h"
#include "core/GameObject.h"
#include "render/ParticleSystem.h"
#include "render/SpriteLibrary.h"

namespace {

// Flames over the sphere's face, the halo behind the sphere.
constexpr int FLAME_ORDER = 22;
// Far below the flames, so that the sphere is drawn between the two.
constexpr int HALO_ORDER = 8;
// Over everything on the field, like the field's own effects.
constexpr int BLAST_ORDER = 41;

// Sizes are for a sphere of rank scale 1 (the effect is scaled with the sphere).
void Flames(eng::GameObject& object) {
    // A looping fire that rises. At 60 a second and at most 0.6 s of life, about 36 particles
    // exist at once, so the limit of 48 does not cut the flow; raise it along with the rate or
    // lifetime.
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
    // Straight up, with the arc giving the spread. The negative gravity adds a little lift.
    flames->DirectionDegrees = 90.0f;
    flames->GravityModifier = -0.08f;
    // Flames shrink to 30% as their tint fades to alpha 0, so they vanish without a pop.
    flames->EndSizeMultiplier = 0.3f;
}

// A soft glow of a few large, nearly still particles that overlap, so it seems steady. At 6 a
// second and up to 0.8 s there are about 5 alive, under the limit of 8.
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
    // Grows while it fades: a particle of 1.3 ends at about 1.63.
    halo->EndSizeMultiplier = 1.25f;
}

// Shared setup for the blast's parts: everything is emitted at time 0, and the callers add
// lifetime, speed, size and colour.
eng::ParticleSystem* Burst(eng::GameObject& object, const char* sprite, int count) {
    auto* burst = object.AddComponent<eng::ParticleSystem>();
    burst->SetSprite(eng::SpriteLibrary::Find(sprite));
    burst->SetSortingOrder(BLAST_ORDER);
    burst->PlayOnAwake = true;
    burst->Duration = 0.7f;
    // The limit equals the burst's count, so the whole burst fits and nothing more can be added to
    // it.
    burst->MaxParticles = count;
    burst->Bursts = {{0.0f, count}};
    return burst;
}

// A ball of fire with a shock ring and flying embers, for a sphere of rank scale 1.
void Blast(eng::GameObject& object) {
    // The fireball sits on the blast object itself; flash, ring and embers get children of their
    // own, so each can be tuned apart.
    eng::ParticleSystem* fire = Burst(object, "particle_glow", 28);
    fire->StartLifetime = {0.3f, 0.55f};
    fire->StartSpeed = {3.0f, 6.0f};
    fire->StartSize = {0.5f, 0.85f};
    fire->StartColor = eng::Color::Hex(0xFF8A1E);
    fire->LifetimeStartTint = eng::Color::Hex(0xFFF0A0);
    fire->LifetimeEndTint = eng::Color::Hex(0xC02010, 0.0f);
    fire->ShapeRadius = 0.2f;
    fire->EndSizeMultiplier = 0.5f;

    eng::ParticleSystem* flash =
        Burst(*eng::GameObject::Create("Flash", &object), "particle_glow", 1);
    // Equal bounds leave no randomness: one still particle that swells from 2.2 to 3.96 in a
    // quarter of a second.
    flash->StartLifetime = {0.25f, 0.25f};
    flash->StartSpeed = {0.0f, 0.0f};
    flash->StartSize = {2.2f, 2.2f};
    flash->StartColor = eng::Color::Hex(0xFFF4C0, 0.95f);
    flash->EndSizeMultiplier = 1.8f;

    eng::ParticleSystem* ring =
        Burst(*eng::GameObject::Create("Ring", &object), "particle_ring", 1);
    ring->StartLifetime = {0.4f, 0.4f};
    ring->StartSpeed = {0.0f, 0.0f};
    ring->StartSize = {0.7f, 0.7f};
    ring->StartColor = eng::Color::Hex(0xFFB040, 0.9f);
    // The shock wave comes from growth, not speed: a single ring goes from 0.7 to 3.5 in 0.4 s.
    ring->EndSizeMultiplier = 5.0f;

    eng::ParticleSystem* embers =
        Burst(*eng::GameObject::Create("Embers", &object), "particle_star", 14);
    // Embers live longest, up to 0.8 s, which is past the systems' Duration of 0.7. Removing the
    // object sooner would cut them off.
    embers->StartLifetime = {0.45f, 0.8f};
    embers->StartSpeed = {2.5f, 5.0f};
    embers->StartSize = {0.12f, 0.2f};
    embers->StartRotation = {0.0f, 360.0f};
    embers->StartColor = eng::Color::Hex(0xFFC040);
    // Positive gravity bends the embers down, unlike the flames.
    embers->GravityModifier = 0.25f;
    embers->EndSizeMultiplier = 0.3f;
}

}  // namespace

// Puts the tuning constants and both effects into ExplodeEx. The returned root is active, but
// neither effect is showing yet.
eng::GameObject* ExplodePrefab::Build(eng::GameObject* parent) {
    eng::GameObject* root = eng::GameObject::Create(NAME, parent);
    auto* ex = root->AddComponent<ExplodeEx>();
    ex->_type = SphereExtentionsType::Explode;
    ex->_secondsDelay = SECONDS_DELAY;
    ex->_scaleCoef = SCALE_COEF;
    ex->_explodeVelocity = EXPLODE_VELOCITY;
    ex->_prefab = NAME;
    eng::GameObject* burning = eng::GameObject::Create("Burning", root);
    // Switched off before the looping systems are added, so they do not start while the prefab is
    // being built; the same goes for the blast.
    burning->SetActive(false);
    Flames(*burning);
    // The halo is a child of the burning object, so one switch turns flames and glow on or off
    // together.
    Halo(*eng::GameObject::Create("Halo", burning));
    ex->_particleSystem = burning;
    eng::GameObject* blast = eng::GameObject::Create("Blast", root);
    blast->SetActive(false);
    Blast(*blast);
    ex->_blast = blast;
    return root;
}
