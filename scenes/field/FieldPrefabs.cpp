/*
 * Ties prefab names to the functions that build them and fills the shared catalogue's face sprites
 * from the sprite library.
 */
#include "field/FieldPrefabs.h"

#include "core/Resources.h"
#include "field/EffectPrefabs.h"
#include "field/SpherePrefab.h"
#include "merge/BaseGameConfig.h"
#include "render/SpriteLibrary.h"

void FieldPrefabs::Register() {
    eng::Resources::RegisterPrefab(SPHERE, &SpherePrefab::Build);
    for (int id = 0; id < EffectPrefabs::COUNT; ++id) {
        // The id is captured by value, so each builder keeps its own after the loop ends.
        eng::Resources::RegisterPrefab(EffectPrefabs::Name(id), [id](eng::GameObject* parent) {
            return EffectPrefabs::Build(id, parent);
        });
    }
}

const BaseGameConfig& FieldPrefabs::Catalogue() {
    BaseGameConfig& config = BaseGameConfig::MutableShared();
    ResolveSprites(config);
    return config;
}

void FieldPrefabs::ResolveSprites(BaseGameConfig& config) {
    for (SphereData& sphere : config.Spheres) {
        // A matching count is not enough: one invalid sprite makes the whole list be looked up
        // again.
        bool complete = sphere.Sprites.size() == sphere.SpriteNames.size();
        for (const eng::Sprite& sprite : sphere.Sprites) {
            complete = complete && sprite.IsValid();
        }
        if (complete) {
            continue;
        }
        std::vector<eng::Sprite> sprites;
        for (const std::string& name : sphere.SpriteNames) {
            sprites.push_back(eng::SpriteLibrary::Find(name));
        }
        // Replaced as a whole, so sprites and names keep matching indices.
        sphere.Sprites = std::move(sprites);
    }
}
