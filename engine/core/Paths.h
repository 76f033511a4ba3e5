#pragma once

#include <string>
#include <vector>

namespace eng {

// Where the game keeps its files. Set once at start-up from the command line.
class Paths {
  public:
    // <data-dir>: --data-dir, else $XDG_DATA_HOME/mergeglass, else ~/.local/share/mergeglass.
    static const std::string& DataDir();
    static void SetDataDir(const std::string& dir);
    static std::string DefaultDataDir();
    // The persistent data folder (survives updates): <data-dir>/persistent.
    static std::string PersistentDataPath();
    // Read-only asset roots searched in order: $MERGEGLASS_ASSETS when set, then the installed
    // tree beside the program when there is one, else the build tree's generated assets and the
    // source tree's.
    static const std::vector<std::string>& AssetRoots();
    static void SetAssetRoots(std::vector<std::string> roots);
    // The first existing file named `relative` under the asset roots, or empty.
    static std::string FindAsset(const std::string& relative);
    // The installed asset folder of a program at `executable` (<prefix>/bin/mergeglass ->
    // <prefix>/share/mergeglass), or empty when that folder holds no generated manifest.
    static std::string InstalledAssetRoot(const std::string& executable);
    // This process's own program file, or empty when the system does not say.
    static std::string ExecutablePath();
};

}  // namespace eng
