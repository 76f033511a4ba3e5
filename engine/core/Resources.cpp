/*
 * Keeps in-memory texts and prefab builders in one registry made on first use. LoadText looks
 * there before the asset roots and does not cache what it reads from a file; Instantiate runs the
 * stored builder. Registering a name again replaces its entry.
 */
#include "core/Resources.h"

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace eng {
namespace {

struct Registry {
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, Resources::PrefabBuilder, std::less<>> prefabs;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (auto it = Reg().texts.find(name); it != Reg().texts.end()) {
        return it->second;
    }
    std::string path = Paths::FindAsset(std::string(name));
    if (path.empty()) {
        return std::nullopt;
    }
    return AtomicFile::Read(path);
}

void Resources::RegisterText(std::string_view name, std::string text) {
    Reg().texts[std::string(name)] = std::move(text);
}

void Resources::RegisterPrefab(std::string_view name, PrefabBuilder builder) {
    Reg().prefabs[std::string(name)] = std::move(builder);
}

bool Resources::HasPrefab(std::string_view name) {
    return Reg().prefabs.find(name) != Reg().prefabs.end();
}

GameObject* Resources::Instantiate(std::string_view name, GameObject* parent) {
    auto it = Reg().prefabs.find(name);
    if (it == Reg().prefabs.end()) {
        Log::Error("No prefab named " + std::string(name));
        return nullptr;
    }
    return it->second(parent);
}

// Names whose text was registered fall back to the files afterwards; prefabs must be registered
// again.
void Resources::Clear() {
    Reg().texts.clear();
    Reg().prefabs.clear();
}

}  // namespace eng
