#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "draw/RenderDevice.h"
#include "render/TextCache.h"
#include "render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace eng {

class FontLibrary;
class SoftwareImage;
class SoftwareSpriteCache;
struct Pixel;
struct PixelRect;

// Fonts the SDL backend draws text with; defaults from FontLibrary::ConfiguredPath.
struct FontDef {
    std::string RegularPath;
    std::string BoldPath;
    static FontDef Configured();
};

// Draws through an SDL renderer (owned by the caller, which must outlive this). With the
// software renderer, pictures are kept in memory and every scaled, rotated or tinted draw goes
// through a cache of baked pictures, since only one-to-one copies are fast there; accelerated
// renderers draw directly.
class SdlRenderer2D : public RenderDevice {
  public:
    SdlRenderer2D(SDL_Renderer* renderer, const FontDef& fonts);
    ~SdlRenderer2D() override;

    int ScreenWidth() const override;
    int ScreenHeight() const override;
    void DrawSprite(const Sprite& sprite, const Rect& dst, Color color,
                    float rotationDegrees = 0.0f, Vector2 pivot = {0.5f, 0.5f}) override;
    void DrawSpriteFilled(const Sprite& sprite, const Rect& dst, Color color, FillMethod method,
                          float fill) override;
    void FillRect(const Rect& dst, Color color) override;
    void DrawText(std::string_view text, const Rect& dst, const TextStyle& style,
                  float sizeScale = 1.0f) override;
    Vector2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth,
                        float sizeScale = 1.0f) override;
    void PushClip(const Rect& screenRect) override;
    void PopClip() override;

    void BeginFrame(Color clear) override;
    void Present() override;
    bool RetainsLastFrame() const override { return true; }
    bool RedrawsInPlace() const override;
    void BeginFrameIn(Color clear, const Rect& area) override;
    void PresentArea(const Rect& area) override;
    std::optional<Bitmap> ReadPixels() override;
    TextureInfo CreateTexture(const Bitmap& pixels) override;
    TextureInfo LoadTexture(const std::string& path) override;
    void DestroyTexture(std::uint32_t id) override;
    void PreparePictures(std::span<const std::uint32_t> textureIds) override;

    // Uploads a copy of a surface of any pixel format; oneToOne when it is only ever drawn at its
    // own size (rendered text), which spares the software renderer its smaller copies.
    TextureInfo CreateTextureFromSurface(SDL_Surface* surface, bool oneToOne = false);
    bool IsSoftware() const { return _software; }
    std::string RendererName() const;
    const TextCache::Stats& TextStats() const { return _text->GetStats(); }
    // Pictures baked by the software path so far (cache misses).
    std::size_t SoftwareBakes() const;

  private:
    struct Slot {
        SDL_Texture* Texture = nullptr;        // accelerated renderers
        std::unique_ptr<SoftwareImage> Image;  // software renderer
        int Width = 0;
        int Height = 0;
        // A picture file whose pixels are read when it is first drawn; cleared once read.
        std::string Path;
    };
    struct Region {
        int X, Y, Width, Height;
    };
    struct ClipRect {
        int X, Y, Width, Height;
    };

    // A picture file as read: decoded and, for the software renderer, made into its image. Made
    // without touching the renderer, so several can be read at once on other threads.
    struct PictureRead {
        SDL_Surface* Surface = nullptr;  // accelerated renderers: uploaded by ApplyRead
        std::unique_ptr<SoftwareImage> Image;
        std::string Warning;
    };

    // The slot with its pixels, reading a picture file on its first draw; null when the id is
    // unknown or the picture cannot be read.
    const Slot* Find(std::uint32_t id);
    bool FillSlot(Slot& slot, SDL_Surface* surface, bool oneToOne = false);
    static PictureRead ReadPicture(const std::string& path, int width, int height, bool software,
                                   int screenWidth, int screenHeight);
    // Puts what was read into the slot (its file is then read); false when nothing could be.
    bool ApplyRead(std::uint32_t id, Slot& slot, PictureRead read);
    // The screen size a software picture keeps its copies for (0 x 0 on accelerated renderers).
    std::pair<int, int> PictureScreen() const;
    void DrawRegion(std::uint32_t id, const Slot& slot, Region src, Rect dst, Color color,
                    float rotation, Vector2 pivot);
    // A turned picture that turns only in part: its upright piece, then its turning piece.
    void DrawInParts(const Sprite& sprite, const Rect& dst, Color color, float rotationDegrees,
                     Vector2 pivot);
    void DrawSliced(std::uint32_t id, const Slot& slot, const Sprite& sprite, Rect dst, Color color,
                    float rotation, Vector2 pivot);
    void DrawRadial(std::uint32_t id, const Slot& slot, const Sprite& sprite, Rect dst, Color color,
                    float fill);
    // The start of every frame, whole or partial: caches' clock, clipping, the target surface.
    void BeginFrameSetup();
    void ApplyClip();
    bool ClipIsEmpty() const;
    PixelRect CurrentClip() const;
    void DirectDrawBegin();
    void FillDirect(const SDL_Rect& rect, Pixel p);

    SDL_Renderer* _renderer;
    SDL_Surface* _target = nullptr;  // software: the screen surface baked pictures go straight to
    bool _software = false;
    std::uint32_t _nextId = 0;
    std::unordered_map<std::uint32_t, Slot> _slots;
    // Whether an id's picture file is not read yet, by id (ids count up from 1), so that a
    // frame's look for unread pictures is an array read per picture; and how many are unread.
    std::vector<std::uint8_t> _unreadIds;
    std::size_t _unread = 0;
    // The unread pictures PreparePictures reads together.
    std::vector<std::pair<std::uint32_t, Slot*>> _readingAhead;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<TextCache> _text;
    std::unique_ptr<SoftwareSpriteCache> _baked;
    std::vector<ClipRect> _clips;
    TextLayout _layout;
    std::uint64_t _framesDrawn = 0;
};

}  // namespace eng
