/*
 * Builds the field's particle effects from tables of numbers, one function for each effect. Build
 * makes a root named after the id and lets the matching function fill it: Add puts the main
 * emitter on the root, and AddChild puts further layers on children. Names and PoolSizes are lists
 * in id order that FieldBuilder hands to the particle handler, so the switch, both lists and COUNT
 * have to change together.
 */
#include "field/EffectPrefabs.h"

#include "core/GameObject.h"
#include "core/Math.h"
#include "render/ParticleSystem.h"
#include "render/SpriteLibrary.h"

namespace {

// Over the spheres (10 to 20) and the slime's film (24), and one below the explosion's blast (41).
constexpr int EFFECT_ORDER = 40;

// One layer of an effect, filled by position in the tables below, so moving a field changes the
// meaning of every table. The fields with defaults come last and can be left off, but only from
// the end: to set Rotation, a table must also spell out the four values before it.
struct Emitter {
    const char* Sprite;
    int Count;
    eng::FloatRange Lifetime;
    eng::FloatRange Speed;
    eng::FloatRange Size;
    eng::Color Color;
    float ShapeRadius = 0.0f;
    float Gravity = 0.0f;
    float EndSize = 1.0f;
    float Duration = 0.6f;
    eng::FloatRange Rotation{0.0f, 0.0f};
    float Arc = 360.0f;
};

// Count serves as the particle cap and as the burst at time 0, so the whole burst appears at once.
// Looping and PlayOnAwake are not set here and keep the particle system's defaults.
eng::ParticleSystem* Add(eng::GameObject& object, const Emitter& e) {
    auto* system = object.AddComponent<eng::ParticleSystem>();
    system->SetSprite(eng::SpriteLibrary::Find(e.Sprite));
    system->SetSortingOrder(EFFECT_ORDER);
    system->Duration = e.Duration;
    system->MaxParticles = e.Count;
    system->Bursts = {{0.0f, e.Count}};
    system->StartLifetime = e.Lifetime;
    system->StartSpeed = e.Speed;
    system->StartSize = e.Size;
    system->StartColor = e.Color;
    system->StartRotation = e.Rotation;
    system->ShapeRadius = e.ShapeRadius;
    system->GravityModifier = e.Gravity;
    system->EndSizeMultiplier = e.EndSize;
    system->ArcDegrees = e.Arc;
    return system;
}

// A second emitter of the same effect on a child, so it draws and plays with the first.
void AddChild(eng::GameObject& root, const char* name, const Emitter& e) {
    Add(*eng::GameObject::Create(name, &root), e);
}

void Merge(eng::GameObject& root) {
    Add(root, {"particle_glow",
               14,
               {0.3f, 0.55f},
               {0.5f, 1.1f},
               {0.1f, 0.2f},
               eng::Color::Hex(0xFFE08A),
               0.22f,
               0.0f,
               0.3f,
               0.5f});
    AddChild(root, "Stars",
             {"particle_star",
              8,
              {0.4f, 0.7f},
              {0.7f, 1.4f},
              {0.07f, 0.12f},
              eng::Color::White(),
              0.2f,
              0.02f,
              0.4f,
              0.5f,
              {0.0f, 360.0f}});
    // A single particle with no speed: it stays in the centre and widens from 0.45 to 0.45 * 2.2 =
    // 0.99 units.
    AddChild(root, "Ring",
             {"particle_ring",
              1,
              {0.35f, 0.35f},
              {0.0f, 0.0f},
              {0.45f, 0.45f},
              eng::Color::Hex(0xFFF4D0, 0.8f),
              0.0f,
              0.0f,
              2.2f,
              0.35f});
}

// The slightly negative gravity lets the puffs drift up while they swell to 1.7 times their size.
void Removal(eng::GameObject& root) {
    Add(root, {"particle_puff",
               9,
               {0.45f, 0.8f},
               {0.25f, 0.7f},
               {0.14f, 0.24f},
               eng::Color::Hex(0xE8EEF6, 0.9f),
               0.15f,
               -0.01f,
               1.7f,
               0.7f,
               {0.0f, 360.0f}});
}

void Appearance(eng::GameObject& root) {
    Add(root, {"particle_spark",
               10,
               {0.25f, 0.4f},
               {0.9f, 1.5f},
               {0.08f, 0.13f},
               eng::Color::Hex(0xBFF3FF),
               0.12f,
               0.0f,
               0.2f,
               0.4f,
               {0.0f, 360.0f}});
    AddChild(root, "Glow",
             {"particle_glow",
              1,
              {0.3f, 0.3f},
              {0.0f, 0.0f},
              {0.5f, 0.5f},
              eng::Color::Hex(0xDFF8FF, 0.7f),
              0.0f,
              0.0f,
              1.3f,
              0.3f});
}

// Here gravity is positive, so the drops fall. White leaves the sprite's own colours as they are.
void Slime(eng::GameObject& root) {
    Add(root, {"particle_slime",
               12,
               {0.5f, 0.9f},
               {0.6f, 1.2f},
               {0.07f, 0.13f},
               eng::Color::White(),
               0.2f,
               0.12f,
               0.6f,
               0.9f,
               {0.0f, 360.0f}});
}

// In all three layers Duration equals the longest lifetime (1.6, 0.9 and 1.0 s), so change the two
// together. The confetti's EndSize of 1.0 is the default, written out because Duration and
// Rotation come after it.
void Celebration(eng::GameObject& root) {
    Add(root, {"particle_confetti",
               48,
               {1.0f, 1.6f},
               {0.5f, 1.1f},
               {0.05f, 0.08f},
               eng::Color::White(),
               0.1f,
               0.05f,
               1.0f,
               1.6f,
               {0.0f, 360.0f}});
    AddChild(root, "Rays",
             {"fx_rays",
              1,
              {0.9f, 0.9f},
              {0.0f, 0.0f},
              {0.8f, 0.8f},
              eng::Color::Hex(0xFFF1A8, 0.6f),
              0.0f,
              0.0f,
              1.6f,
              0.9f,
              {0.0f, 90.0f}});
    AddChild(root, "Stars",
             {"particle_star",
              16,
              {0.6f, 1.0f},
              {0.6f, 1.3f},
              {0.06f, 0.1f},
              eng::Color::Hex(0xFFE066),
              0.1f,
              0.02f,
              0.3f,
              1.0f,
              {0.0f, 360.0f}});
}

// The numbers look large beside the other effects because this one is played at scale 0.2: stars
// of 0.6 to 0.9 come out at 0.12 to 0.18 units, and the radius of 1.2 at 0.24.
void Combo(eng::GameObject& root) {
    Add(root, {"particle_star",
               10,
               {0.35f, 0.6f},
               {2.5f, 4.5f},
               {0.6f, 0.9f},
               eng::Color::Hex(0xFFD84A),
               1.2f,
               0.0f,
               0.3f,
               0.6f,
               {0.0f, 360.0f}});
}

}  // namespace

// Used for the list of names and for the built root alike, so the two agree. The id is not checked
// against COUNT.
std::string EffectPrefabs::Name(int id) {
    return "Effect" + std::to_string(id);
}

std::vector<std::string> EffectPrefabs::Names() {
    std::vector<std::string> names;
    for (int id = 0; id < COUNT; ++id) {
        names.push_back(Name(id));
    }
    return names;
}

// One size for each id, in id order: six merge sparkles, four removal puffs and so on to three
// combo stars. The length must stay equal to COUNT.
std::vector<int> EffectPrefabs::PoolSizes() {
    return {6, 4, 2, 2, 2, 3};
}

eng::GameObject* EffectPrefabs::Build(int id, eng::GameObject* parent) {
    eng::GameObject* root = eng::GameObject::Create(Name(id), parent);
    switch (id) {
        case 0:
            Merge(*root);
            break;
        case 1:
            Removal(*root);
            break;
        case 2:
            Appearance(*root);
            break;
        case 3:
            Slime(*root);
            break;
        case 4:
            Celebration(*root);
            break;
        // Id 5 arrives here, and so does any id outside 0 to 4. A new effect needs its own case,
        // or it would be built as combo stars under its own name.
        default:
            Combo(*root);
            break;
    }
    return root;
}
