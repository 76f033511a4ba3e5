/*
 * Finds prefabs and texts by name in the engine's resources and answers a name it cannot find with
 * an empty optional.
 */
#include "account/flows/ResourceAssets.h"

#include "core/Resources.h"

namespace VelmoraID {

eng::GameObject* PrefabAsset::Instantiate(eng::GameObject* parent) const {
    return eng::Resources::Instantiate(Name, parent);
}

// Only the name is kept, not the template, so Instantiate goes back to the resources for each
// copy.
std::optional<PrefabAsset> PrefabAsset::TryLoad(std::string_view name) {
    if (!eng::Resources::HasPrefab(name)) {
        return std::nullopt;
    }
    return PrefabAsset{std::string(name)};
}

std::optional<TextAsset> TextAsset::TryLoad(std::string_view name) {
    auto text = eng::Resources::LoadText(name);
    if (!text) {
        return std::nullopt;
    }
    return TextAsset{std::move(*text)};
}

}  // namespace VelmoraID
