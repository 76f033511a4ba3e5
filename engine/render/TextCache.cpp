/*
 * Renders strings with SDL_ttf and hands back the same textures until the cache evicts them. Get
 * looks up by a view of the caller's text; on a miss it calls Render for the fill and, for
 * outlined text, again for the outline, then stores an owning key. The eviction callback returns
 * textures to the device, which therefore has to outlive the cache.
 */
#include "render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>

#include "core/Log.h"
#include "render/FontLibrary.h"
#include "render/SdlRenderer2D.h"

namespace eng {

std::size_t TextCache::Hash::operator()(const KeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.Text);
    // Size, outline and weight take separate bit ranges: size 16 with outline 2 packs to 0x20010.
    const std::size_t style = static_cast<std::size_t>(k.Size) |
                              (static_cast<std::size_t>(k.Outline) << 16) |
                              (static_cast<std::size_t>(k.Bold ? 1 : 0) << 32);
    return h ^ (style + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

TextCache::TextCache(SdlRenderer2D& device, FontLibrary& fonts, std::size_t maxEntries,
                     std::size_t maxBytes)
    : _device(device),
      _fonts(fonts),
      _cache(maxEntries, maxBytes, [this](const Key&, RenderedText& text) {
          _device.DestroyTexture(text.Fill.Id);
          _device.DestroyTexture(text.Outline.Id);
          ++_stats.Evictions;
      }) {}

TextCache::~TextCache() {
    // Clearing in the body lets the callback count in _stats, which as a later member is destroyed
    // before _cache.
    _cache.Clear();
}

TextureInfo TextCache::Render(std::string_view text, int pixelSize, bool bold, int outline) {
    TTF_Font* font = _fonts.Get(pixelSize, bold, outline);
    if (font == nullptr) {
        return {};
    }
    // SDL_ttf needs a terminated string, which a view does not promise.
    _scratch.assign(text);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, _scratch.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        // Text of zero width (spaces only) renders nothing; not worth a log line.
        return {};
    }
    TextureInfo info = _device.CreateTextureFromSurface(surface, true);
    SDL_FreeSurface(surface);
    return info;
}

const RenderedText& TextCache::Get(std::string_view text, int pixelSize, bool bold, int outline) {
    const KeyView view{text, pixelSize, outline, bold};
    if (RenderedText* found = _cache.Find(view)) {
        ++_stats.Hits;
        return *found;
    }
    ++_stats.Misses;
    RenderedText rendered;
    rendered.Fill = Render(text, pixelSize, bold, 0);
    if (outline > 0) {
        rendered.Outline = Render(text, pixelSize, bold, outline);
        rendered.OutlineWidth = outline;
    }
    // Four bytes per pixel plus a flat 64: a 100 by 20 fill without outline costs 8064.
    const std::size_t bytes =
        static_cast<std::size_t>(rendered.Fill.Width) * rendered.Fill.Height * 4 +
        static_cast<std::size_t>(rendered.Outline.Width) * rendered.Outline.Height * 4 + 64;
    // Empty results are stored too, so a failed render is not retried while its entry lasts.
    return _cache.Insert(Key{std::string(text), pixelSize, outline, bold}, rendered, bytes);
}

}  // namespace eng
