/*
 * Resolves the data folder and the asset search list on first use and keeps both in function-local
 * statics. An empty value means "not resolved yet", so the setters take effect by filling it
 * before or after that first use. Asset roots depend on where the running program sits: the
 * executable's path leads to an installed tree if its manifest exists, otherwise to the build's
 * own folders.
 */
#include "core/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace eng {
namespace {

std::string& DataDirValue() {
    static std::string value;
    return value;
}

std::vector<std::string>& AssetRootsValue() {
    static std::vector<std::string> roots;
    return roots;
}

}  // namespace

std::string Paths::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/mergeglass";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/mergeglass";
    }
    return ".mergeglass";
}

const std::string& Paths::DataDir() {
    if (DataDirValue().empty()) {
        DataDirValue() = DefaultDataDir();
    }
    return DataDirValue();
}

// An empty dir brings the default back at the next DataDir call.
void Paths::SetDataDir(const std::string& dir) {
    DataDirValue() = dir;
}

std::string Paths::PersistentDataPath() {
    return DataDir() + "/persistent";
}

// Computed once, so a later change of the environment goes unnoticed; setting an empty list makes
// the next call compute it again.
const std::vector<std::string>& Paths::AssetRoots() {
    if (AssetRootsValue().empty()) {
        if (const char* env = std::getenv("MERGEGLASS_ASSETS"); env != nullptr && *env != '\0') {
            AssetRootsValue().push_back(env);
        }
        // An installed program never mixes in a build tree that happens to be on the same disk.
        if (std::string installed = InstalledAssetRoot(ExecutablePath()); !installed.empty()) {
            AssetRootsValue().push_back(std::move(installed));
        } else {
            AssetRootsValue().push_back(MG_GENERATED_ASSETS_DIR);
            AssetRootsValue().push_back(MG_SOURCE_ASSETS_DIR);
        }
    }
    return AssetRootsValue();
}

void Paths::SetAssetRoots(std::vector<std::string> roots) {
    AssetRootsValue() = std::move(roots);
}

std::string Paths::FindAsset(const std::string& relative) {
    for (const auto& root : AssetRoots()) {
        std::filesystem::path candidate = std::filesystem::path(root) / relative;
        std::error_code ec;
        // The error_code form turns a root that cannot be examined into a miss instead of an
        // exception, and the search goes on.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate.string();
        }
    }
    return {};
}

std::string Paths::InstalledAssetRoot(const std::string& executable) {
    if (executable.empty()) {
        return {};
    }
    // Normalised as text only, so a path like /opt/bin/../share/x becomes /opt/share/x without
    // following links.
    const std::filesystem::path root =
        (std::filesystem::path(executable).parent_path() / MG_INSTALLED_ASSETS_RELATIVE)
            .lexically_normal();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(root / "manifest.json", ec)) {
        return {};
    }
    return root.string();
}

std::string Paths::ExecutablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty result makes InstalledAssetRoot return empty too, which selects the build folders.
    return ec ? std::string() : self.string();
}

}  // namespace eng
