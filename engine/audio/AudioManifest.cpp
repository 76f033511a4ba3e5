/*
 * Resolves a clip name to a file path and length by reading the manifest of each asset root in
 * turn. The first usable entry wins, so an earlier root overrides a later one, and within a
 * manifest "sounds" is searched before "music". Nothing is cached: each call reads and parses the
 * files again until it finds a match.
 */
#include "audio/AudioManifest.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace eng {
namespace {

constexpr const char* MANIFEST_NAME = "manifest.json";
constexpr const char* SECTIONS[] = {"sounds", "music"};

}  // namespace

std::optional<AudioManifest::Entry> AudioManifest::Find(std::string_view name) {
    const std::string key(name);
    for (const std::string& root : Paths::AssetRoots()) {
        const std::filesystem::path manifestPath = std::filesystem::path(root) / MANIFEST_NAME;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(manifestPath, ec)) {
            continue;
        }
        std::optional<std::string> text = AtomicFile::Read(manifestPath.string());
        // With exceptions turned off, a parse error gives a discarded value, and missing text
        // gives a null one. Neither is an object, so the single check below handles both.
        nlohmann::json manifest =
            text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!manifest.is_object()) {
            Log::Warning("Cannot read assets manifest " + manifestPath.string());
            continue;
        }
        for (const char* section : SECTIONS) {
            auto group = manifest.find(section);
            if (group == manifest.end() || !group->is_object()) {
                continue;
            }
            auto entry = group->find(key);
            if (entry == group->end() || !entry->is_object()) {
                continue;
            }
            auto path = entry->find("path");
            if (path == entry->end() || !path->is_string()) {
                Log::Warning("Assets manifest entry '" + key + "' has no path");
                // An entry without a path does not end the search, since a later section or root
                // may still supply the name.
                continue;
            }
            Entry found;
            found.Path = (std::filesystem::path(root) / path->get<std::string>()).string();
            auto seconds = entry->find("seconds");
            if (seconds != entry->end() && seconds->is_number() && seconds->get<double>() > 0.0) {
                found.Seconds = seconds->get<double>();
            }
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace eng
