// mergeglass-assetgen OUTDIR [--sheets DIR] [--app-icons DIR NAME]
// Draws and synthesises every asset of the game into OUTDIR (see README.md). With --sheets, also
// writes contact sheets (previews for people, not loaded by the game) into DIR; with --app-icons,
// the program's desktop icons in the hicolor sizes into DIR, each file named NAME.png.
#include "AppIconArt.h"
#include "ContactSheet.h"
#include "Generator.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool Report(const std::vector<std::string>& errors) {
    for (const auto& e : errors)
        std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    return errors.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: %s OUTDIR [--sheets DIR] [--app-icons DIR NAME]\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[1];
    std::string sheetsDir;
    std::string iconsDir;
    std::string iconName;
    for (int i = 2; i < argc;) {
        const std::string option = argv[i];
        if (option == "--sheets" && i + 1 < argc) {
            sheetsDir = argv[i + 1];
            i += 2;
        } else if (option == "--app-icons" && i + 2 < argc) {
            iconsDir = argv[i + 1];
            iconName = argv[i + 2];
            i += 3;
        } else {
            std::fprintf(stderr, "assetgen: unknown or incomplete option %s\n", option.c_str());
            return 2;
        }
    }
    if (!Report(mg::assetgen::GenerateAll(outDir)))
        return 1;
    if (!sheetsDir.empty() && !Report(mg::assetgen::WriteContactSheets(outDir, sheetsDir)))
        return 1;
    if (!iconsDir.empty() && !Report(mg::assetgen::WriteAppIcons(iconsDir, iconName)))
        return 1;
    return 0;
}
