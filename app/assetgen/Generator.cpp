#include "Generator.h"

#include "AssetWriter.h"
#include "BoosterArt.h"
#include "CharacterArt.h"
#include "GlassArt.h"
#include "IconArt.h"
#include "ItemArt.h"
#include "Music.h"
#include "ParticleArt.h"
#include "RatingArt.h"
#include "SoundEffects.h"
#include "SphereArt.h"
#include "UiArt.h"

namespace mg::assetgen {

std::vector<std::string> GenerateAll(const std::filesystem::path& outDir) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec)
        return {"cannot create " + outDir.string() + ": " + ec.message()};
    // Start clean so a renamed or dropped asset does not linger. Only our own folders: others may
    // place files beside them.
    for (const char* dir : {"sprites", "sounds", "music"})
        std::filesystem::remove_all(outDir / dir, ec);
    AssetWriter out(outDir);
    GenerateSpheres(out);
    GenerateGlass(out);
    GenerateUi(out);
    GenerateIcons(out);
    GenerateItems(out);
    GenerateCharacters(out);
    GenerateParticles(out);
    GenerateRating(out);
    GenerateBoosterArt(out);
    GenerateSoundEffects(out);
    GenerateMusic(out);
    out.WriteManifest();
    return out.Errors();
}

}  // namespace mg::assetgen
