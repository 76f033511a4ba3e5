#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/ApproxGlyphMetrics.h"
#include "render/GlyphMetrics.h"
#include "render/LruCache.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

// The game's fonts (regular and bold), opened at each pixel size and outline width on first use.
// A missing or unreadable font file is logged once; text then measures with approximate metrics
// and draws nothing.
class FontLibrary : public GlyphMetrics {
  public:
    static constexpr const char* DEFAULT_REGULAR =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DEFAULT_BOLD =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr std::size_t MAX_OPEN_FONTS = 48;

    // The font file from the deployment setting "render.font" (bold: "render.font_bold"), else
    // the default. A relative value names a file under the asset roots.
    static std::string ConfiguredPath(bool bold);

    FontLibrary(const std::string& regularPath, const std::string& boldPath);
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool HasFont() const { return !_regular.empty() || !_bold.empty(); }
    // The font at a pixel size (clamped to the layout's range) with an outline of `outline`
    // pixels; null when no font file could be read.
    TTF_Font* Get(int pixelSize, bool bold, int outline);

    float Width(std::string_view utf8, float size, bool bold) override;
    float LineHeight(float size, bool bold) override;
    float Ascent(float size, bool bold) override;

  private:
    static std::vector<std::uint8_t> ReadFontFile(const std::string& path);

    std::vector<std::uint8_t> _regular;  // file contents; fonts of every size open from memory
    std::vector<std::uint8_t> _bold;
    LruCache<std::uint64_t, TTF_Font*, std::hash<std::uint64_t>> _fonts;
    ApproxGlyphMetrics _fallback;
    std::string _scratch;
    bool _ttfReady = false;
};

}  // namespace eng
