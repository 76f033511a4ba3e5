#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/Sprite.h"

namespace eng {

class Bitmap;
class RenderDevice;

// Sprites by logical name, as the generated art's manifest lists them: each name's file, pixel
// size, pivot and 9-slice borders. Textures load on first use and live as long as the library.
// A missing or corrupt manifest, an unknown name or an unreadable picture give an invalid sprite
// (which draws nothing) and one warning per name. The latest constructed library is Current
// until it is destroyed.
//
// Manifest: {"sprites": {"<name>": {"path": "sprites/ui/x.png", "size": [w, h],
//   "pivot": [px, py] (pixels from the top-left, default the centre),
//   "border": [left, top, right, bottom] (pixels), "pixels_per_unit": n (default 100), ...}}}
class SpriteLibrary {
  public:
    static constexpr const char* MANIFEST = "manifest.json";

    explicit SpriteLibrary(RenderDevice& device);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    static SpriteLibrary* Current();
    // Current()->Get(name), or an invalid sprite when there is no library.
    static Sprite Find(std::string_view name);

    // Reads the manifest from the asset roots; false (and a warning) when there is none or it is
    // malformed. Entries of an earlier manifest with the same names are replaced.
    bool LoadManifest(const std::string& relativePath = MANIFEST);
    // Reads manifest text whose paths are relative to `baseDirectory`.
    bool LoadManifestText(std::string_view json, const std::string& baseDirectory,
                          std::string_view source);

    bool Has(std::string_view name) const;
    Sprite Get(std::string_view name);
    // A number from the manifest entry's extra fields ("radius", ...), or fallback.
    float GetNumber(std::string_view name, std::string_view field, float fallback) const;
    // Adds a sprite made in memory under a name (tests, pictures drawn at run time); pivot as a
    // fraction (y up).
    Sprite Add(std::string_view name, const Bitmap& pixels, Vector2 pivot = {0.5f, 0.5f});
    std::vector<std::string> Names() const;

  private:
    struct Entry {
        std::string Path;  // empty for sprites added in memory
        Sprite Value;      // TextureId 0 until loaded
        std::map<std::string, float, std::less<>> Numbers;
        // Pieces for a picture that turns only in part ("upright", "turning", "turning_frame").
        std::string Upright;
        std::string Turning;
        std::array<int, 4> TurningFrame{};
        bool Loaded = false;
        bool Failed = false;
    };

    void ResolveParts(Entry& entry);

    RenderDevice& _device;
    std::weak_ptr<int> _deviceAlive;
    std::map<std::string, Entry, std::less<>> _entries;
    std::vector<std::string> _warned;
    SpriteLibrary* _previous = nullptr;
};

}  // namespace eng
