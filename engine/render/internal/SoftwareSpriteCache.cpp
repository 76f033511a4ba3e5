/*
 * Keeps sprites already baked at a given size, angle and tint, so that a repeated draw becomes a
 * plain copy. Draw looks for the request's key and either copies a cached entry to a surface,
 * draws it as an SDL texture, or bakes into a reused buffer without keeping the result. Lookup
 * bakes on a miss and records the visible spans of each row, which Blit follows. The key holds
 * rounded values, so requests are expected to have gone through Quantize first.
 */
#include "render/internal/SoftwareSpriteCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/Math.h"

namespace eng {
namespace {

// Premultiplied: dst = src + dst * (1 - a), two channels per multiply, /255 rounded.
inline std::uint32_t BlendOver(std::uint32_t p, std::uint32_t q) {
    // A channel of 200 with keep = 127: 25400 + 128 = 25528, plus its own high byte 99 is 25627,
    // and shifted by 8 that is 100, the rounded 200 * 127 / 255.
    const std::uint32_t keep = 255 - (p >> 24);
    std::uint32_t rb = (q & 0xFF00FF) * keep + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t g = (q & 0xFF00) * keep + 0x8000;
    g = ((g + ((g >> 8) & 0xFF00)) >> 8) & 0xFF00;
    // The sum cannot carry into the next channel as long as no channel of p exceeds its alpha,
    // which premultiplied colour guarantees. The result is marked opaque.
    return 0xFF000000u | ((p & 0xFFFFFF) + rb + g);
}

}  // namespace
namespace {

std::size_t Mix(std::size_t h, std::size_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

}  // namespace

std::size_t SoftwareSpriteCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = k.Source;
    h = Mix(h, static_cast<std::uint16_t>(k.SrcX) |
                   (static_cast<std::size_t>(static_cast<std::uint16_t>(k.SrcY)) << 16));
    h = Mix(h, static_cast<std::uint16_t>(k.SrcWidth) |
                   (static_cast<std::size_t>(static_cast<std::uint16_t>(k.SrcHeight)) << 16));
    h = Mix(h, static_cast<std::uint16_t>(k.DstWidth) |
                   (static_cast<std::size_t>(static_cast<std::uint16_t>(k.DstHeight)) << 16));
    h = Mix(h, static_cast<std::uint16_t>(k.HalfDegrees) |
                   (static_cast<std::size_t>(k.PivotX) << 16) |
                   (static_cast<std::size_t>(k.PivotY) << 32) |
                   (static_cast<std::size_t>(k.Flips) << 48));
    return Mix(h, k.Tint);
}

SoftwareSpriteCache::SoftwareSpriteCache(SDL_Renderer* renderer, std::size_t maxBytes)
    : _renderer(renderer), _cache(MAX_ENTRIES, maxBytes, [](const Key&, Entry& e) {
          if (e.Texture != nullptr) {
              SDL_DestroyTexture(e.Texture);
          }
      }) {}

SoftwareSpriteCache::~SoftwareSpriteCache() = default;

// True for surfaces whose 32-bit pixels have the bakes' own layout, red in bits 16 to 23, so Blit
// can copy pixels without conversion.
bool SoftwareSpriteCache::CanDrawDirectly(const SDL_Surface* surface) {
    if (surface == nullptr || surface->pixels == nullptr || surface->format == nullptr) {
        return false;
    }
    const Uint32 f = surface->format->format;
    return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

// Rounds angle and pivot in place so that nearly equal draws share a bake. Draw and BakedTexture
// do not call it: unrounded angles close together would land on one key and show whichever was
// baked first.
void SoftwareSpriteCache::Quantize(BakeRequest& q) {
    float degrees = std::fmod(q.RotationDegrees, 360.0f);
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    // Steps at which the picture's rim moves by about a pixel: finer is invisible, and a small
    // turning sprite then reuses its bakes instead of making one every frame.
    float step = ANGLE_STEP;
    if (const int size = std::max(q.DstWidth, q.DstHeight); size > 0) {
        // The angle whose arc at the rim is one pixel: a picture 40 pixels across gives 57.3 / 20,
        // about 2.9 degrees, then cut down to a multiple of ANGLE_STEP.
        const float rimStep = math::RAD2DEG / (0.5f * static_cast<float>(size));
        step =
            math::Clamp(std::floor(rimStep / ANGLE_STEP) * ANGLE_STEP, ANGLE_STEP, MAX_ANGLE_STEP);
    }
    degrees = std::round(degrees / step) * step;
    // Rounding can reach 360, which has to become 0 to count as unrotated in MakeKey and
    // EstimatedBytes.
    q.RotationDegrees = degrees >= 360.0f ? 0.0f : degrees;
    q.PivotX = std::round(math::Clamp(q.PivotX, -4.0f, 4.0f) * PIVOT_STEPS) / PIVOT_STEPS;
    q.PivotY = std::round(math::Clamp(q.PivotY, -4.0f, 4.0f) * PIVOT_STEPS) / PIVOT_STEPS;
}

// Drawable has to pass first: its limit of 16384 is what keeps the destination sizes within 16
// bits.
SoftwareSpriteCache::Key SoftwareSpriteCache::MakeKey(std::uint32_t sourceId,
                                                      const BakeRequest& q) {
    Key k{};
    k.Source = sourceId;
    k.SrcX = static_cast<std::int16_t>(q.SrcX);
    k.SrcY = static_cast<std::int16_t>(q.SrcY);
    k.SrcWidth = static_cast<std::int16_t>(q.SrcWidth);
    k.SrcHeight = static_cast<std::int16_t>(q.SrcHeight);
    k.DstWidth = static_cast<std::int16_t>(q.DstWidth);
    k.DstHeight = static_cast<std::int16_t>(q.DstHeight);
    k.HalfDegrees = static_cast<std::int16_t>(std::lround(q.RotationDegrees / ANGLE_STEP));
    const bool rotated = k.HalfDegrees != 0;
    // The pivot only matters for a rotated bake.
    k.PivotX =
        rotated ? static_cast<std::uint16_t>(std::lround((q.PivotX + 4.0f) * PIVOT_STEPS)) : 0;
    k.PivotY =
        rotated ? static_cast<std::uint16_t>(std::lround((q.PivotY + 4.0f) * PIVOT_STEPS)) : 0;
    k.Flips = static_cast<std::uint8_t>((q.FlipX ? 1 : 0) | (q.FlipY ? 2 : 0));
    k.Tint = static_cast<std::uint32_t>(q.Tint[0]) | (static_cast<std::uint32_t>(q.Tint[1]) << 8) |
             (static_cast<std::uint32_t>(q.Tint[2]) << 16) |
             (static_cast<std::uint32_t>(q.Tint[3]) << 24);
    return k;
}

std::size_t SoftwareSpriteCache::EstimatedBytes(const BakeRequest& request) {
    // A turned bake covers the turned rectangle's bounds; at most the diagonal squared.
    const double w = request.DstWidth;
    const double h = request.DstHeight;
    // 30 by 40 gives 4800 bytes upright and 2500 * 4 = 10000 turned.
    const double area = request.RotationDegrees == 0.0f ? w * h : (w * w + h * h);
    return static_cast<std::size_t>(area) * 4;
}

bool SoftwareSpriteCache::Drawable(const BakeRequest& request) {
    // Sizes beyond the key's range are far off any screen; skip them rather than alias.
    return request.DstWidth > 0 && request.DstHeight > 0 && request.Tint[3] != 0 &&
           request.DstWidth <= 16384 && request.DstHeight <= 16384;
}

// Finds the entry, or bakes and stores it; null when there is nothing to draw. The pointer leads
// into the cache, so it must not be kept past a later insertion or clearing.
SoftwareSpriteCache::Entry* SoftwareSpriteCache::Lookup(std::uint32_t sourceId,
                                                        const SoftwareImage& image,
                                                        const BakeRequest& request) {
    if (!Drawable(request)) {
        return nullptr;
    }
    const Key key = MakeKey(sourceId, request);
    if (Entry* entry = _cache.Find(key)) {
        return entry;
    }
    image.Bake(request, _scratch);
    ++_bakes;
    Entry baked;
    baked.Width = _scratch.Width;
    baked.Height = _scratch.Height;
    baked.OffsetX = _scratch.OffsetX;
    baked.OffsetY = _scratch.OffsetY;
    // One offset per row plus a closing one: row y owns the spans from RowSpans[y] up to
    // RowSpans[y + 1], and an empty row has equal offsets.
    baked.RowSpans.reserve(static_cast<std::size_t>(baked.Height) + 1);
    for (int y = 0; y < baked.Height; ++y) {
        baked.RowSpans.push_back(static_cast<std::uint32_t>(baked.Spans.size()));
        const std::uint32_t* row = &_scratch.Argb[static_cast<std::size_t>(y) * baked.Width];
        int x = 0;
        // Alphas 0, 255, 255, 128, 0 give an opaque span at 1 of length 2 and a blended one at 3
        // of length 1; clear pixels get none.
        while (x < baked.Width) {
            const std::uint32_t a = row[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            const bool opaque = a == 255;
            int end = x + 1;
            // The length is stored in 16 bits, so a longer run goes on in another span.
            while (end < baked.Width && end - x < 65535) {
                const std::uint32_t next = row[end] >> 24;
                if (next == 0 || (next == 255) != opaque) {
                    break;
                }
                ++end;
            }
            baked.Spans.push_back(
                {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end - x), opaque});
            x = end;
        }
    }
    baked.RowSpans.push_back(static_cast<std::uint32_t>(baked.Spans.size()));
    baked.Pixels = std::move(_scratch.Argb);
    // Summed before the move below empties the vectors.
    const std::size_t cost = baked.Pixels.size() * 4 + baked.Spans.size() * sizeof(Span) + 64;
    return &_cache.Insert(key, std::move(baked), cost);
}

// Made on first use and kept in the entry. A failed creation leaves Texture null, so the next call
// tries again.
SDL_Texture* SoftwareSpriteCache::TextureOf(Entry& entry) {
    if (entry.Texture == nullptr && entry.Width > 0 && entry.Height > 0) {
        entry.Texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, entry.Width, entry.Height);
        if (entry.Texture == nullptr) {
            Log::Warning(std::string("Cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        // SDL blends straight alpha.
        std::vector<std::uint32_t> straight(entry.Pixels.size());
        for (std::size_t i = 0; i < straight.size(); ++i) {
            const std::uint32_t p = entry.Pixels[i];
            const std::uint32_t a = p >> 24;
            // Alpha 0 must not reach the division, and at 255 the two forms are equal.
            if (a == 0 || a == 255) {
                straight[i] = a == 0 ? 0 : p;
                continue;
            }
            auto un = [a](std::uint32_t c) {
                // Half the divisor is added to round: 64 at alpha 128 gives (16320 + 64) / 128 =
                // 128.
                return std::min<std::uint32_t>((c * 255 + a / 2) / a, 255);
            };
            straight[i] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) |
                          un(p & 0xFF);
        }
        SDL_UpdateTexture(entry.Texture, nullptr, straight.data(), entry.Width * 4);
        SDL_SetTextureBlendMode(entry.Texture, SDL_BLENDMODE_BLEND);
    }
    return entry.Texture;
}

// x and y are the bake's top left corner on the target, with its offset already added. Rows are
// clipped once here, columns span by span.
void SoftwareSpriteCache::Blit(const Entry& e, int x, int y, SDL_Surface* target,
                               const PixelRect& clip) {
    const int left = std::max(clip.X, 0);
    const int right = std::min(clip.X + clip.Width, target->w);
    const int top = std::max({clip.Y, 0, y});
    const int bottom = std::min({clip.Y + clip.Height, target->h, y + e.Height});
    if (left >= right || top >= bottom || x >= right || x + e.Width <= left) {
        return;
    }
    auto* base = static_cast<std::uint8_t*>(target->pixels);
    for (int sy = top; sy < bottom; ++sy) {
        const int row = sy - y;
        const std::uint32_t* src = &e.Pixels[static_cast<std::size_t>(row) * e.Width];
        auto* dst = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(sy) *
                                                                target->pitch);
        for (std::uint32_t k = e.RowSpans[static_cast<std::size_t>(row)];
             k < e.RowSpans[static_cast<std::size_t>(row) + 1]; ++k) {
            const Span& span = e.Spans[k];
            const int from = std::max(x + span.X, left);
            const int to = std::min(x + span.X + span.Length, right);
            if (from >= to) {
                continue;
            }
            // src starts at the bake's column 0, which lies at x: with x = -3 and from = 0,
            // reading begins at column 3.
            const std::uint32_t* s = src + (from - x);
            std::uint32_t* d = dst + from;
            if (span.Opaque) {
                std::memcpy(d, s, static_cast<std::size_t>(to - from) * 4);
                continue;
            }
            for (int i = 0; i < to - from; ++i) {
                d[i] = BlendOver(s[i], d[i]);
            }
        }
    }
}

// Draws a bake that is not kept. It tests alpha pixel by pixel instead of building spans that
// would be used a single time; bounds that do not overlap leave the loops empty.
void SoftwareSpriteCache::BlitPixels(const BakedPixels& b, int x, int y, SDL_Surface* target,
                                     const PixelRect& clip) {
    const int left = std::max({clip.X, 0, x});
    const int right = std::min({clip.X + clip.Width, target->w, x + b.Width});
    const int top = std::max({clip.Y, 0, y});
    const int bottom = std::min({clip.Y + clip.Height, target->h, y + b.Height});
    auto* base = static_cast<std::uint8_t*>(target->pixels);
    for (int sy = top; sy < bottom; ++sy) {
        const std::uint32_t* src = &b.Argb[static_cast<std::size_t>(sy - y) * b.Width];
        auto* dst = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(sy) *
                                                                target->pitch);
        for (int sx = left; sx < right; ++sx) {
            const std::uint32_t p = src[sx - x];
            const std::uint32_t a = p >> 24;
            if (a == 255) {
                dst[sx] = p;
            } else if (a != 0) {
                dst[sx] = BlendOver(p, dst[sx]);
            }
        }
    }
}

// Notes the key and tells whether it was there already. Emptying the set when full bounds its
// memory; keys then count as new once more.
bool SoftwareSpriteCache::SeenRecently(const Key& key) {
    if (_recent.size() >= MAX_ENTRIES) {
        _recent.clear();
    }
    return !_recent.insert(key).second;
}

void SoftwareSpriteCache::Draw(std::uint32_t sourceId, const SoftwareImage& image,
                               const BakeRequest& request, int x, int y, SDL_Surface* target,
                               const PixelRect& clip) {
    // A draw that changes every frame (a sprite turning, growing or fading) would fill the cache
    // with bakes used once: a new one is drawn from a reused buffer, kept once it comes back.
    // So is one that fits only by evicting what this or the last frame drew: a screen whose
    // bakes outgrow the cache keeps those that fit instead of baking every one every frame.
    if (target != nullptr && Drawable(request)) {
        const Key key = MakeKey(sourceId, request);
        // The order matters: a key is noted just on a miss, and room is made just for one seen
        // before. An unchanging sprite is thus drawn from the buffer first, cached the second time
        // if there is room, and found after that while its entry lasts.
        if (_cache.Find(key) == nullptr &&
            (!SeenRecently(key) || !_cache.MakeRoomSparingRecent(EstimatedBytes(request)))) {
            image.Bake(request, _turning);
            BlitPixels(_turning, x + _turning.OffsetX, y + _turning.OffsetY, target, clip);
            return;
        }
    }
    Entry* entry = Lookup(sourceId, image, request);
    if (entry == nullptr || entry->Width <= 0 || entry->Height <= 0) {
        return;
    }
    if (target != nullptr) {
        Blit(*entry, x + entry->OffsetX, y + entry->OffsetY, target, clip);
        return;
    }
    if (SDL_Texture* texture = TextureOf(*entry)) {
        const SDL_Rect dst{x + entry->OffsetX, y + entry->OffsetY, entry->Width, entry->Height};
        SDL_RenderCopy(_renderer, texture, nullptr, &dst);
    }
}

// The texture belongs to the cache entry and is destroyed on its eviction, so a caller must not
// free it or hold on to it.
SDL_Texture* SoftwareSpriteCache::BakedTexture(std::uint32_t sourceId, const SoftwareImage& image,
                                               const BakeRequest& request) {
    Entry* entry = Lookup(sourceId, image, request);
    return entry != nullptr ? TextureOf(*entry) : nullptr;
}

void SoftwareSpriteCache::Clear() {
    _cache.Clear();
}

void SoftwareSpriteCache::Forget(std::uint32_t sourceId) {
    // The key names the source by id, not by content, so bakes of a changed image would stay in
    // use if they were not dropped.
    _cache.EvictIf([sourceId](const Key& key) { return key.Source == sourceId; });
}

}  // namespace eng
