/*
 * Fills the sphere catalogue either from a formula (GenerateObjects) or from a JSON asset
 * (LoadJson). MutableShared loads the one shared instance on its first call, and Shared hands out
 * the same object as const. Both ways of filling keep a sphere's rank equal to its index in
 * Spheres, which lookups by rank depend on.
 */
#include "merge/BaseGameConfig.h"

#include "core/Json.h"
#include "core/Log.h"
#include "core/Resources.h"

void BaseGameConfig::GenerateObjects() {
    Spheres.clear();
    for (int i = 0; i < ObjectsCount; ++i) {
        // Only the tail can lack points, so the ranks built stay contiguous: ObjectsCount 5 with 3
        // points gives ranks 0 to 2 and two error lines.
        if (i >= static_cast<int>(Points.size())) {
            eng::Log::Error("No Sprites");
            continue;
        }
        // Size grows linearly with rank: a ScaleFactor of 0.5 gives 0.5 for rank 0 and 1.5 for
        // rank 2.
        Spheres.emplace_back(ScaleFactor * static_cast<float>(i + 1), i,
                             Points[static_cast<std::size_t>(i)]);
    }
}

bool BaseGameConfig::LoadJson(std::string_view text) {
    Spheres.clear();
    auto root = eng::json::Parse(text);
    if (!root || !root->is_object()) {
        eng::Log::Error("The sphere catalogue is not a JSON object");
        return false;
    }
    // These fields and Points are overwritten before Spheres is checked, so a failed load empties
    // Spheres but may leave them changed.
    eng::json::Read(*root, "ObjectsCount", ObjectsCount);
    eng::json::Read(*root, "ScaleFactor", ScaleFactor);
    Points.clear();
    if (auto it = root->find("Points"); it != root->end() && it->is_array()) {
        for (const auto& p : *it) {
            if (p.is_number_integer()) {
                Points.push_back(p.get<int>());
            }
        }
    }
    auto spheres = root->find("Spheres");
    if (spheres == root->end() || !spheres->is_array()) {
        eng::Log::Error("The sphere catalogue has no Spheres list");
        return false;
    }
    for (const auto& entry : *spheres) {
        SphereData data;
        eng::json::Read(entry, "Scale", data.Scale);
        eng::json::Read(entry, "Rank", data.Rank);
        eng::json::Read(entry, "Score", data.Score);
        if (auto names = entry.find("Sprites"); names != entry.end() && names->is_array()) {
            for (const auto& n : *names) {
                if (n.is_string()) {
                    data.SpriteNames.push_back(n.get<std::string>());
                }
            }
        }
        // The third entry must carry rank 2. One misplaced entry rejects the whole list, since a
        // lookup by index would otherwise return the wrong sphere.
        if (data.Rank != static_cast<int>(Spheres.size())) {
            eng::Log::Error("The sphere catalogue lists rank " + std::to_string(data.Rank) +
                            " at index " + std::to_string(Spheres.size()));
            Spheres.clear();
            return false;
        }
        Spheres.push_back(std::move(data));
    }
    return true;
}

BaseGameConfig& BaseGameConfig::MutableShared() {
    // Runs once per process. A failed load is not retried: the instance then stays without
    // spheres, and LoadJson has already logged why.
    static BaseGameConfig config = [] {
        BaseGameConfig c;
        if (auto text = eng::Resources::LoadText("config/BaseGameConfig.json")) {
            c.LoadJson(*text);
        } else {
            eng::Log::Error("The sphere catalogue asset config/BaseGameConfig.json is missing");
        }
        return c;
    }();
    return config;
}

const BaseGameConfig& BaseGameConfig::Shared() {
    return MutableShared();
}
