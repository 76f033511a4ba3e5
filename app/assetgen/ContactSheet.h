#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace mg::assetgen {

// Reads the generated tree at assetDir (its manifest) and writes preview sheets into sheetDir:
// spheres.png (11 ranks x body + 3 faces), ui.png (every other sprite on a checker), ... .
// Returns the errors; empty means success.
std::vector<std::string> WriteContactSheets(const std::filesystem::path& assetDir,
                                            const std::filesystem::path& sheetDir);

}  // namespace mg::assetgen
