#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace mg::assetgen {

// The sizes of the hicolor icon theme a desktop menu asks for.
inline constexpr std::array<int, 9> APP_ICON_SIZES = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The program's icon for desktop menus: a glass filling with spheres on a rounded tile. Each size
// is drawn on its own rather than scaled from one picture, so the small ones keep firm edges.
// Writes dir/hicolor/<n>x<n>/apps/<name>.png for every size; returns the errors (empty: success).
std::vector<std::string> WriteAppIcons(const std::filesystem::path& dir, const std::string& name);

}  // namespace mg::assetgen
