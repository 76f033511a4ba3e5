#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "draw/RenderDevice.h"
#include "render/LruCache.h"

namespace eng {

class FontLibrary;
class SdlRenderer2D;

// One rendered run of text: white glyphs (tinted when drawn) and, for outlined text, the white
// outline drawn beneath them, OutlineWidth pixels larger on every side.
struct RenderedText {
    TextureInfo Fill;
    TextureInfo Outline;
    int OutlineWidth = 0;
};

// Rendered strings by text, pixel size and style (bold, outline), least recently used first out.
// A hit costs a hash lookup and no allocation.
class TextCache {
  public:
    static constexpr std::size_t DEFAULT_MAX_ENTRIES = 512;
    static constexpr std::size_t DEFAULT_MAX_BYTES = 16u << 20;

    struct Stats {
        std::size_t Hits = 0;
        std::size_t Misses = 0;
        std::size_t Evictions = 0;
    };

    TextCache(SdlRenderer2D& device, FontLibrary& fonts,
              std::size_t maxEntries = DEFAULT_MAX_ENTRIES,
              std::size_t maxBytes = DEFAULT_MAX_BYTES);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The run rendered (on a miss) or found; empty textures when the font is missing.
    const RenderedText& Get(std::string_view text, int pixelSize, bool bold, int outline);
    const Stats& GetStats() const { return _stats; }
    std::size_t Count() const { return _cache.Count(); }
    void Clear() { _cache.Clear(); }

  private:
    struct KeyView {
        std::string_view Text;
        int Size;
        int Outline;
        bool Bold;
    };
    struct Key {
        std::string Text;
        int Size;
        int Outline;
        bool Bold;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const;
        std::size_t operator()(const Key& k) const {
            return (*this)(KeyView{k.Text, k.Size, k.Outline, k.Bold});
        }
    };
    struct Eq {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.Text, k.Size, k.Outline, k.Bold}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = View(a);
            const KeyView y = View(b);
            return x.Size == y.Size && x.Outline == y.Outline && x.Bold == y.Bold &&
                   x.Text == y.Text;
        }
    };

    TextureInfo Render(std::string_view text, int pixelSize, bool bold, int outline);

    SdlRenderer2D& _device;
    FontLibrary& _fonts;
    LruCache<Key, RenderedText, Hash, Eq> _cache;
    Stats _stats;
    std::string _scratch;
};

}  // namespace eng
