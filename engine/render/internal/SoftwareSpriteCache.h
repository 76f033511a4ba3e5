#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "render/LruCache.h"
#include "render/SoftwareImage.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// A rectangle of screen pixels.
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// The software renderer's pictures baked to their exact on-screen size, rotation and tint,
// reused while a draw repeats (sprites at rest, labels) and evicted least recently used first.
// A bake keeps its rows as runs of opaque and translucent pixels (transparent ones skipped), so
// that drawing it onto a 32-bit screen copies opaque runs and blends only the rest; other screens
// get it through an SDL texture.
class SoftwareSpriteCache {
  public:
    static constexpr std::size_t DEFAULT_MAX_BYTES = 48u << 20;
    static constexpr std::size_t MAX_ENTRIES = 4096;
    // Rotation steps and pivot steps of the bake; finer draws share the nearest bake.
    static constexpr float ANGLE_STEP = 0.5f;
    static constexpr float MAX_ANGLE_STEP = 4.0f;
    static constexpr float PIVOT_STEPS = 1024.0f;

    explicit SoftwareSpriteCache(SDL_Renderer* renderer, std::size_t maxBytes = DEFAULT_MAX_BYTES);
    ~SoftwareSpriteCache();
    SoftwareSpriteCache(const SoftwareSpriteCache&) = delete;
    SoftwareSpriteCache& operator=(const SoftwareSpriteCache&) = delete;

    // Snaps the request's rotation and pivot to the steps the cache keys on; the rotation step
    // grows as the request's on-screen size (DstWidth, DstHeight when set) shrinks.
    static void Quantize(BakeRequest& request);
    // Whether Draw can write to this surface itself (32-bit with red, green, blue in the low
    // three bytes).
    static bool CanDrawDirectly(const SDL_Surface* surface);

    // Draws image `sourceId` as requested. Unrotated: (x, y) is the rectangle's top-left corner;
    // rotated: the pivot point. With a target surface, pixels go straight into it within clip
    // (the renderer's queue must be flushed first); without, through the renderer.
    void Draw(std::uint32_t sourceId, const SoftwareImage& image, const BakeRequest& request, int x,
              int y, SDL_Surface* target, const PixelRect& clip);
    // The unrotated bake as a texture, for drawing it as geometry; null when it cannot be made.
    SDL_Texture* BakedTexture(std::uint32_t sourceId, const SoftwareImage& image,
                              const BakeRequest& request);
    void Clear();
    // Drops the bakes of a picture that is gone.
    void Forget(std::uint32_t sourceId);
    // Frames drawn so far; bakes not drawn since `unusedSince` are given back.
    void SetNow(std::uint64_t frame) { _cache.SetNow(frame); }
    void EvictUnusedSince(std::uint64_t frame) { _cache.EvictUnusedSince(frame); }

    std::size_t Count() const { return _cache.Count(); }
    std::size_t Bytes() const { return _cache.Cost(); }
    std::size_t Bakes() const { return _bakes; }

  private:
    struct Key {
        std::uint32_t Source;
        std::int16_t SrcX, SrcY, SrcWidth, SrcHeight, DstWidth, DstHeight;
        std::int16_t HalfDegrees;
        std::uint16_t PivotX, PivotY;
        std::uint8_t Flips;
        std::uint32_t Tint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Span {
        std::uint16_t X;
        std::uint16_t Length;
        bool Opaque;
    };
    struct Entry {
        int Width = 0;
        int Height = 0;
        int OffsetX = 0;
        int OffsetY = 0;
        std::vector<std::uint32_t> Pixels;    // premultiplied ARGB
        std::vector<std::uint32_t> RowSpans;  // first span of each row, and one past the last
        std::vector<Span> Spans;
        SDL_Texture* Texture = nullptr;  // made on first need
    };

    static Key MakeKey(std::uint32_t sourceId, const BakeRequest& request);
    static std::size_t EstimatedBytes(const BakeRequest& request);
    // Something to draw, of a size the key can hold.
    static bool Drawable(const BakeRequest& request);
    Entry* Lookup(std::uint32_t sourceId, const SoftwareImage& image, const BakeRequest& request);
    SDL_Texture* TextureOf(Entry& entry);
    static void Blit(const Entry& entry, int x, int y, SDL_Surface* target, const PixelRect& clip);
    static void BlitPixels(const BakedPixels& pixels, int x, int y, SDL_Surface* target,
                           const PixelRect& clip);
    // Whether the key was asked for since the list was last emptied; adds it if not.
    bool SeenRecently(const Key& key);

    SDL_Renderer* _renderer;
    LruCache<Key, Entry, KeyHash> _cache;
    BakedPixels _scratch;
    // A turning, growing or fading sprite asks for a new bake every frame: such a bake is drawn
    // from _turning and kept only when the same draw comes back (the sprite has stopped).
    BakedPixels _turning;
    std::unordered_set<Key, KeyHash> _recent;
    std::size_t _bakes = 0;
};

}  // namespace eng
