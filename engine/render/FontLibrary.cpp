/*
 * Turns font files into SDL_ttf fonts at requested sizes and measures text with them. The
 * constructor reads both files into memory and starts SDL_ttf; Get then opens a font from those
 * bytes when a size, weight and outline are not in its least-recently-used cache. Width,
 * LineHeight and Ascent go through Get without an outline and turn to the approximate metrics when
 * it gives null. The bytes must outlive the open fonts, and the fonts must be closed before
 * SDL_ttf quits.
 */
#include "render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/DeploymentSettings.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "render/TextLayout.h"

namespace eng {
namespace {

// Size takes bits 0 to 19, outline 20 to 39 and bold bit 40, so keys stay distinct while size and
// outline are each below 2^20. Size 24 with outline 2, not bold, gives 2097152 + 24 = 2097176.
std::uint64_t FontKey(int size, bool bold, int outline) {
    return static_cast<std::uint64_t>(size) | (static_cast<std::uint64_t>(outline) << 20) |
           (static_cast<std::uint64_t>(bold ? 1 : 0) << 40);
}

int PixelSize(float size) {
    return static_cast<int>(
        std::lround(math::Clamp(size, TextLayout::MIN_SIZE, TextLayout::MAX_SIZE)));
}

}  // namespace

std::string FontLibrary::ConfiguredPath(bool bold) {
    std::string path = DeploymentSettings::Instance().GetString(
        bold ? "render.font_bold" : "render.font", bold ? DEFAULT_BOLD : DEFAULT_REGULAR);
    // A relative path not found under the asset roots is returned as it is, so the error logged by
    // ReadFontFile names it.
    if (!path.empty() && path.front() != '/') {
        if (std::string found = Paths::FindAsset(path); !found.empty()) {
            return found;
        }
    }
    return path;
}

std::vector<std::uint8_t> FontLibrary::ReadFontFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (file) {
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (bytes.empty()) {
        Log::Error("Font not found: " + path);
    }
    return bytes;
}

FontLibrary::FontLibrary(const std::string& regularPath, const std::string& boldPath)
    : _regular(ReadFontFile(regularPath)),
      _bold(ReadFontFile(boldPath)),
      _fonts(MAX_OPEN_FONTS, static_cast<std::size_t>(-1),
             [](const std::uint64_t&, TTF_Font*& font) {
                 if (font != nullptr) {
                     TTF_CloseFont(font);
                 }
             }) {
    if (!HasFont()) {
        return;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the font renderer: ") + TTF_GetError());
        _regular.clear();
        _bold.clear();
        return;
    }
    _ttfReady = true;
}

FontLibrary::~FontLibrary() {
    _fonts.Clear();
    if (_ttfReady) {
        TTF_Quit();
    }
}

// The cache owns the font: a later call that opens another may evict and close it, so the pointer
// is not for keeping.
TTF_Font* FontLibrary::Get(int pixelSize, bool bold, int outline) {
    if (!_ttfReady) {
        return nullptr;
    }
    pixelSize = PixelSize(static_cast<float>(pixelSize));
    outline = std::max(outline, 0);
    const std::uint64_t key = FontKey(pixelSize, bold, outline);
    if (TTF_Font** found = _fonts.Find(key)) {
        return *found;
    }
    // Without a bold file the regular face is emboldened, and the other way round.
    const bool haveBold = !_bold.empty();
    const std::vector<std::uint8_t>& bytes =
        (bold && haveBold) || _regular.empty() ? _bold : _regular;
    SDL_RWops* ops = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = ops != nullptr ? TTF_OpenFontRW(ops, 1, pixelSize) : nullptr;
    if (font == nullptr) {
        Log::Error(std::string("Cannot open the font: ") + TTF_GetError());
    } else {
        if (bold && !haveBold) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
        }
    }
    // A null goes in too, so that a failed open is not tried and logged again while its entry
    // stays cached.
    _fonts.Insert(key, font, 1);
    return font;
}

float FontLibrary::Width(std::string_view utf8, float size, bool bold) {
    TTF_Font* font = Get(PixelSize(size), bold, 0);
    if (font == nullptr) {
        return _fallback.Width(utf8, size, bold);
    }
    // SDL_ttf needs a terminated string, which a view does not promise; the member's storage is
    // reused between calls.
    _scratch.assign(utf8);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, _scratch.c_str(), &w, &h) != 0) {
        return _fallback.Width(utf8, size, bold);
    }
    return static_cast<float>(w);
}

float FontLibrary::LineHeight(float size, bool bold) {
    TTF_Font* font = Get(PixelSize(size), bold, 0);
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font))
                           : _fallback.LineHeight(size, bold);
}

float FontLibrary::Ascent(float size, bool bold) {
    TTF_Font* font = Get(PixelSize(size), bold, 0);
    return font != nullptr ? static_cast<float>(TTF_FontAscent(font))
                           : _fallback.Ascent(size, bold);
}

}  // namespace eng
