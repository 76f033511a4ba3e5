// mergeglass-assetgen OUTDIR [--sheets DIR]
// Draws and synthesises every asset of the game into OUTDIR (see README.md). With --sheets, also
// writes contact sheets (previews for people, not loaded by the game) into DIR.
#include "ContactSheet.h"
#include "Generator.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: %s OUTDIR [--sheets DIR]\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[1];
    const auto errors = mg::assetgen::GenerateAll(outDir);
    for (const auto& e : errors)
        std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    if (!errors.empty())
        return 1;
    if (argc >= 4 && std::string(argv[2]) == "--sheets") {
        const auto sheetErrors = mg::assetgen::WriteContactSheets(outDir, argv[3]);
        for (const auto& e : sheetErrors)
            std::fprintf(stderr, "assetgen: %s\n", e.c_str());
        if (!sheetErrors.empty())
            return 1;
    }
    return 0;
}
