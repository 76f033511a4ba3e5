#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace mg::assetgen {

// Generates every sprite, sound and music loop into `outDir` (created if missing) and writes
// outDir/manifest.json. Deterministic: the same tool writes the same bytes. Returns the list of
// errors; empty means success.
std::vector<std::string> GenerateAll(const std::filesystem::path& outDir);

}  // namespace mg::assetgen
