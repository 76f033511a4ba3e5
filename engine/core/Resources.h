#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class GameObject;

// Assets looked up by name: text assets (configuration, tables, level data) from the asset roots,
// and prefabs, which are builder functions registered by the scene code.
class Resources {
  public:
    using PrefabBuilder = std::function<GameObject*(GameObject* parent)>;

    // Text of the asset "<name>" (a relative path such as "config/BaseGameConfig.json"), or nothing
    // when no asset root holds it. Registered in-memory texts win over files.
    static std::optional<std::string> LoadText(std::string_view name);
    static void RegisterText(std::string_view name, std::string text);

    static void RegisterPrefab(std::string_view name, PrefabBuilder builder);
    static bool HasPrefab(std::string_view name);
    // Builds a new instance of the prefab under parent (a root when null); null for an unknown
    // name.
    static GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
    static void Clear();
};

}  // namespace eng
