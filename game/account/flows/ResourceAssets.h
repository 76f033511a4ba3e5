#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {
class GameObject;
}

namespace VelmoraID {

// A scene-object template among the app's resources (eng::Resources prefabs).
struct PrefabAsset {
    std::string Name;

    // A new copy under `parent`; null when the builder gives none.
    eng::GameObject* Instantiate(eng::GameObject* parent) const;
    static std::optional<PrefabAsset> TryLoad(std::string_view name);
};

// A text asset among the app's resources (configuration).
struct TextAsset {
    std::string Text;

    static std::optional<TextAsset> TryLoad(std::string_view name);
};

}  // namespace VelmoraID
