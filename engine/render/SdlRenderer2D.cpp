/*
 * Draws sprites, nine-slice sprites, partial fills, rectangles and text through an SDL_Renderer,
 * on one of two routes chosen in the constructor. With SDL's software renderer a texture slot
 * holds a SoftwareImage that goes through the sprite cache; otherwise it holds an SDL_Texture.
 * Drawing calls look their slot up with Find, which decodes a pending PNG on first use, and
 * pictures end in DrawRegion, except radial fills, which build a triangle fan. BeginFrame or
 * BeginFrameIn has to open each frame, because they reset the clip stack and choose _target, the
 * surface for direct pixel writes; Present or PresentArea closes it.
 */
#include "render/SdlRenderer2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

#include "core/Log.h"
#include "render/Bitmap.h"
#include "render/FontLibrary.h"
#include "render/SoftwareImage.h"
#include "render/internal/SoftwareSpriteCache.h"

namespace eng {
namespace {

// Rectangles thinner than this are skipped, which also keeps the divisions by width and height in
// DrawSliced and DrawRadial away from zero.
constexpr float MIN_EXTENT = 1e-3f;
// Frames drawn after which a cached label or bake nobody drew is given back.
constexpr std::uint64_t KEEP_UNUSED_FRAMES = 120;

int Round(float v) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(v));
}

// Width and height from a PNG file's header; nothing when it is not a PNG or cannot be read.
std::optional<std::pair<int, int>> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The bytes needed are the 8 of the signature, the 4 of the chunk length, the 4 of the type
    // IHDR, then width and height of 4 each. A shorter file fails the read and counts as not a
    // PNG.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        return std::nullopt;
    }
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, SIGNATURE, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // PNG stores numbers with the high byte first: 00 00 02 1C is 2 * 256 + 28 = 540. Widening
    // each byte before the shift keeps a high byte of 0x80 or more from overflowing a signed int.
    auto word = [&head](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = word(16);
    const std::uint32_t h = word(20);
    constexpr std::uint32_t MAX_SIDE = 16384;
    // A size out of range also returns nothing, which sends LoadTexture down its decode-at-once
    // path instead of trusting the header.
    if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) {
        return std::nullopt;
    }
    return std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace

FontDef FontDef::Configured() {
    return {FontLibrary::ConfiguredPath(false), FontLibrary::ConfiguredPath(true)};
}

SdlRenderer2D::SdlRenderer2D(SDL_Renderer* renderer, const FontDef& fonts)
    : _renderer(renderer),
      _fonts(std::make_unique<FontLibrary>(fonts.RegularPath, fonts.BoldPath)) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        // The rest of the class branches on this flag: it decides whether slots hold images or SDL
        // textures, so it must not change once a texture exists.
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // Caches hold what a few screens show, not more: a bigger window gets more room.
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    // Four bytes per pixel, with a failed size query counted as one pixel. At 540 by 960 this is
    // 2073600 bytes: six times that, 12441600, is above the 8 MiB floor of the sprite cache, while
    // twice that, 4147200, is just below the 4 MiB floor of the text cache and is raised to it.
    const std::size_t screenBytes =
        static_cast<std::size_t>(std::max(w, 1)) * static_cast<std::size_t>(std::max(h, 1)) * 4;
    if (_software) {
        _baked = std::make_unique<SoftwareSpriteCache>(
            _renderer, std::clamp(screenBytes * 6, std::size_t{8} << 20,
                                  SoftwareSpriteCache::DEFAULT_MAX_BYTES));
    }
    _text = std::make_unique<TextCache>(
        *this, *_fonts, TextCache::DEFAULT_MAX_ENTRIES,
        std::clamp(screenBytes * 2, std::size_t{4} << 20, TextCache::DEFAULT_MAX_BYTES));
    _clips.reserve(16);
}

SdlRenderer2D::~SdlRenderer2D() {
    // Both caches were built around this renderer, so they go while the slot table and the SDL
    // renderer are still usable. The slots' raw SDL textures follow; _renderer itself is not
    // destroyed here.
    _text.reset();
    _baked.reset();
    for (auto& [id, slot] : _slots) {
        if (slot.Texture != nullptr) {
            SDL_DestroyTexture(slot.Texture);
        }
    }
    _slots.clear();
}

std::string SdlRenderer2D::RendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(_renderer, &info) == 0 && info.name != nullptr ? info.name : "";
}

std::size_t SdlRenderer2D::SoftwareBakes() const {
    return _baked ? _baked->Bakes() : 0;
}

int SdlRenderer2D::ScreenWidth() const {
    // The size is asked of SDL on each call, so a resized window is noticed without any event; it
    // is in output pixels, and 0 when the query fails.
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer2D::ScreenHeight() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

// ---- textures ----

namespace {

// The software renderer's in-memory picture of a surface; null (with the reason) when the surface
// cannot be converted.
std::unique_ptr<SoftwareImage> ToSoftwareImage(SDL_Surface* surface, int screenWidth,
                                               int screenHeight, bool smallerLevels,
                                               std::string& warning) {
    // RGBA32 means the bytes R, G, B, A in memory on any machine, whatever format the file had.
    // The conversion makes a new surface, freed below; the caller keeps ownership of the one
    // passed in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        warning = std::string("Cannot convert a picture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_LockSurface(rgba);
    // The pixel pointer is good only until the unlock and free below, so the image must be done
    // with it when its constructor returns. Rows lie pitch bytes apart, which can be more than
    // four times the width.
    auto image = std::make_unique<SoftwareImage>(static_cast<const std::uint8_t*>(rgba->pixels),
                                                 rgba->w, rgba->h, rgba->pitch, screenWidth,
                                                 screenHeight, smallerLevels);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

bool SdlRenderer2D::FillSlot(Slot& slot, SDL_Surface* surface, bool oneToOne) {
    // The surface stays the caller's on both routes. On failure the slot is left without a
    // picture, and the reason has been logged.
    if (_software) {
        const auto [screenWidth, screenHeight] = PictureScreen();
        std::string warning;
        slot.Image = ToSoftwareImage(surface, screenWidth, screenHeight, !oneToOne, warning);
        if (!slot.Image) {
            Log::Warning(warning);
            return false;
        }
        return true;
    }
    slot.Texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (slot.Texture == nullptr) {
        Log::Warning(std::string("Cannot create a texture: ") + SDL_GetError());
        return false;
    }
    // Blending lets the alpha of the picture and of the tint show; linear scaling smooths pictures
    // drawn at other than their own size.
    SDL_SetTextureBlendMode(slot.Texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(slot.Texture, SDL_ScaleModeLinear);
    return true;
}

SdlRenderer2D::PictureRead SdlRenderer2D::ReadPicture(const std::string& path, int width,
                                                      int height, bool software, int screenWidth,
                                                      int screenHeight) {
    // Helper threads run this, so it works from its arguments alone, and puts a problem into
    // Warning rather than logging it. On the hardware route it stops at the decoded surface,
    // because SDL's render calls belong on the thread that owns the renderer.
    PictureRead read;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) {
        read.Warning = "Cannot read picture " + path + ": " + IMG_GetError();
        return read;
    }
    // The header's size was already handed out by LoadTexture and sprites may have been cut by it,
    // so pixels of another size are refused.
    if (surface->w != width || surface->h != height) {
        read.Warning =
            "Cannot read picture " + path + ": its pixels are not the size its header gives";
    } else if (software) {
        read.Image = ToSoftwareImage(surface, screenWidth, screenHeight, true, read.Warning);
    } else {
        // The surface now belongs to the caller, hence the return that skips the free below;
        // ApplyRead frees it after the upload.
        read.Surface = surface;
        return read;
    }
    SDL_FreeSurface(surface);
    return read;
}

std::pair<int, int> SdlRenderer2D::PictureScreen() const {
    int width = 0;
    int height = 0;
    // The screen size matters only for building software images, so the hardware route gets 0 by 0
    // without asking SDL.
    if (_software) {
        SDL_GetRendererOutputSize(_renderer, &width, &height);
    }
    return {width, height};
}

bool SdlRenderer2D::ApplyRead(std::uint32_t id, Slot& slot, PictureRead read) {
    // An empty Path marks the slot as read. It is cleared even when the read failed, so a broken
    // file is tried and logged once and not on each draw. _unreadIds and _unread change together
    // with it; PreparePictures relies on all three agreeing.
    if (!slot.Path.empty()) {
        slot.Path.clear();
        _unreadIds[id] = 0;
        --_unread;
    }
    if (!read.Warning.empty()) {
        Log::Warning(read.Warning);
    }
    if (read.Image) {
        slot.Image = std::move(read.Image);
        return true;
    }
    if (read.Surface == nullptr) {
        return false;
    }
    const bool filled = FillSlot(slot, read.Surface);
    SDL_FreeSurface(read.Surface);
    return filled;
}

void SdlRenderer2D::PreparePictures(std::span<const std::uint32_t> textureIds) {
    if (_unread < 2) {
        return;  // nothing, or one picture: Find reads it as it is drawn
    }
    _readingAhead.clear();
    for (std::uint32_t id : textureIds) {
        // The flat table answers without a hash lookup. An id past its end belongs to no waiting
        // file, as LoadTexture grows the table for each one it defers.
        if (id >= _unreadIds.size() || _unreadIds[id] == 0) {
            continue;  // read already, or not a picture file: the common case on every frame
        }
        auto it = _slots.find(id);
        if (it == _slots.end()) {
            continue;
        }
        // The slot pointer is held until the reads are applied below, so no slot may be added or
        // erased in between.
        const std::pair<std::uint32_t, Slot*> entry{id, &it->second};
        if (std::find(_readingAhead.begin(), _readingAhead.end(), entry) == _readingAhead.end()) {
            _readingAhead.push_back(entry);
        }
    }
    const std::size_t count = _readingAhead.size();
    // The list can be shorter than _unread suggests, since this screen may use one of the waiting
    // pictures or name the same one twice. A single picture is left to Find.
    if (count < 2) {
        return;
    }
    // A screen's first frame: its pictures are read together, on as many threads as the machine
    // has cores (at most 4), the frame's own thread among them. (A pair, not a structured
    // binding: clang 14 will not let the lambda below capture one.)
    const std::pair<int, int> screen = PictureScreen();
    // There is one result per entry, made up front. Each thread writes only the indices it
    // claimed, so the vector needs no lock.
    std::vector<PictureRead> reads(count);
    // The atomic counter deals out the work: a thread that finishes a small picture takes the next
    // index, so one large file does not hold up the others.
    std::atomic<std::size_t> next{0};
    auto read = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            const Slot& slot = *_readingAhead[i].second;
            reads[i] = ReadPicture(slot.Path, slot.Width, slot.Height, _software, screen.first,
                                   screen.second);
        }
    };
    // The standard library may report 0 cores when it cannot tell, and that counts as one.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Six pictures on eight cores use 4 threads, three pictures on two cores use 2. The frame's
    // own thread is one of them, so one helper fewer is started.
    const std::size_t threads = std::min({count, cores, std::size_t{4}});
    // SDL's own threads: SDL keeps a reported error per thread and frees it only for those.
    std::vector<SDL_Thread*> helpers;
    helpers.reserve(threads - 1);
    auto run = [](void* work) {
        (*static_cast<decltype(read)*>(work))();
        return 0;
    };
    for (std::size_t i = 1; i < threads; ++i) {
        // A helper that fails to start is simply left out: the remaining threads, at worst this
        // one alone, still drain the counter.
        if (SDL_Thread* helper = SDL_CreateThread(run, "pictures", &read)) {
            helpers.push_back(helper);
        }
    }
    read();
    for (SDL_Thread* helper : helpers) {
        // The helpers use read, reads and next, which live on this stack frame, so all must have
        // ended before the results are touched or the method returns.
        SDL_WaitThread(helper, nullptr);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Uploading, logging and the unread bookkeeping happen here, back on the frame's own
        // thread and in list order.
        ApplyRead(_readingAhead[i].first, *_readingAhead[i].second, std::move(reads[i]));
    }
    _readingAhead.clear();
}

TextureInfo SdlRenderer2D::CreateTextureFromSurface(SDL_Surface* surface, bool oneToOne) {
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        return {};
    }
    Slot slot;
    slot.Width = surface->w;
    slot.Height = surface->h;
    // The id is taken only after the slot is filled, so a failure uses up none. Ids start at 1.
    // The surface still belongs to the caller.
    if (!FillSlot(slot, surface, oneToOne)) {
        return {};
    }
    const std::uint32_t id = ++_nextId;
    const TextureInfo info{id, slot.Width, slot.Height};
    _slots.emplace(id, std::move(slot));
    return info;
}

TextureInfo SdlRenderer2D::CreateTexture(const Bitmap& pixels) {
    if (pixels.IsEmpty()) {
        return {};
    }
    // SDL wraps the bitmap's own memory here without copying it, so pixels has to outlive the
    // surface; freeing the surface leaves that memory alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels.Data()), pixels.Width(), pixels.Height(), 32,
        pixels.Pitch(), SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Warning(std::string("Cannot create a texture: ") + SDL_GetError());
        return {};
    }
    TextureInfo info = CreateTextureFromSurface(surface);
    SDL_FreeSurface(surface);
    return info;
}

TextureInfo SdlRenderer2D::LoadTexture(const std::string& path) {
    // A PNG's size is in its header: its pixels wait until it is first drawn, so start-up and
    // screens that never show a picture do not pay for decoding and keeping it.
    if (const auto size = PngSize(path)) {
        Slot slot;
        slot.Width = size->first;
        slot.Height = size->second;
        slot.Path = path;
        const std::uint32_t id = ++_nextId;
        _slots.emplace(id, std::move(slot));
        if (_unreadIds.size() <= id) {
            // Ids of textures that did not come from a waiting file fill the gap with 0. If ids 1
            // to 3 were made from bitmaps and 4 is a PNG, the table grows to five entries and only
            // entry 4 is set.
            _unreadIds.resize(id + 1, 0);
        }
        _unreadIds[id] = 1;
        ++_unread;
        return {id, size->first, size->second};
    }
    // Other formats, and files whose header was not accepted, are decoded now. Their slot has no
    // Path and so does not count as unread.
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) {
        Log::Warning("Cannot read picture " + path + ": " + IMG_GetError());
        return {};
    }
    TextureInfo info = CreateTextureFromSurface(surface);
    SDL_FreeSurface(surface);
    return info;
}

void SdlRenderer2D::DestroyTexture(std::uint32_t id) {
    auto it = _slots.find(id);
    if (it == _slots.end()) {
        return;
    }
    if (it->second.Texture != nullptr) {
        SDL_DestroyTexture(it->second.Texture);
    }
    // A picture destroyed before it was drawn must leave the unread count, or PreparePictures
    // would go on looking for it.
    if (!it->second.Path.empty()) {
        _unreadIds[id] = 0;
        --_unread;
    }
    _slots.erase(it);
    if (_baked) {
        // Bakes are drawn under the texture's id, so the sprite cache is told that the id is gone.
        _baked->Forget(id);
    }
}

const SdlRenderer2D::Slot* SdlRenderer2D::Find(std::uint32_t id) {
    auto it = _slots.find(id);
    if (it == _slots.end()) {
        return nullptr;
    }
    Slot& slot = it->second;
    if (slot.Path.empty()) {
        // With no Path the picture was either made or tried already. A slot with neither texture
        // nor image is one whose read failed, and callers treat null as nothing to draw.
        return slot.Texture != nullptr || slot.Image ? &slot : nullptr;
    }
    // This is the first draw of a waiting PNG that PreparePictures did not read, so the decoding
    // happens here, inside the frame.
    const auto [screenWidth, screenHeight] = PictureScreen();
    PictureRead read =
        ReadPicture(slot.Path, slot.Width, slot.Height, _software, screenWidth, screenHeight);
    return ApplyRead(id, slot, std::move(read)) ? &slot : nullptr;
}

// ---- frame ----

void SdlRenderer2D::BeginFrame(Color clear) {
    // The setup comes first because it removes the clip and chooses the target of the new frame.
    BeginFrameSetup();
    const Pixel p = Pixel::FromColor(clear);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, p.r, p.g, p.b, 255);
    SDL_RenderClear(_renderer);
}

void SdlRenderer2D::BeginFrameSetup() {
    // What a closed screen drew (its labels, its pictures' bakes) is given back a little after
    // it stops being drawn.
    ++_framesDrawn;
    _text->SetNow(_framesDrawn);
    if (_baked) {
        _baked->SetNow(_framesDrawn);
    }
    // The frame number is the caches' clock, and a sweep runs once in 120 frames. At frame 240 the
    // cutoff is 120, so an entry last used at 130 stays until the sweep at 360.
    if (_framesDrawn % KEEP_UNUSED_FRAMES == 0) {
        _text->EvictUnusedSince(_framesDrawn - KEEP_UNUSED_FRAMES);
        if (_baked) {
            _baked->EvictUnusedSince(_framesDrawn - KEEP_UNUSED_FRAMES);
        }
    }
    // A clip left over from the last frame must not cut into this one.
    _clips.clear();
    _target = nullptr;
    if (_software) {
        // The software renderer draws into the window's surface; so do the baked pictures.
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        // SDL can replace the window surface when the window is resized, so the pointer is fetched
        // anew for each frame instead of being kept.
        SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
        // Pixels are written without locking, which rules out a surface that needs a lock. With
        // _target null, rectangles go through SDL's own calls instead.
        if (SoftwareSpriteCache::CanDrawDirectly(surface) && !SDL_MUSTLOCK(surface)) {
            _target = surface;
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderer2D::Present() {
    SDL_RenderPresent(_renderer);
}

bool SdlRenderer2D::RedrawsInPlace() const {
    // The software renderer draws into the window's own surface, which keeps its pixels; a GL
    // back buffer holds nothing defined after a swap.
    if (!_software) {
        return false;
    }
    SDL_Window* window = SDL_RenderGetWindow(_renderer);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    // This is the same test by which BeginFrameSetup sets _target; keep the two alike, so that a
    // partial redraw is offered only where the surface can be written directly.
    return SoftwareSpriteCache::CanDrawDirectly(surface) && !SDL_MUSTLOCK(surface);
}

void SdlRenderer2D::BeginFrameIn(Color clear, const Rect& area) {
    BeginFrameSetup();
    // The area becomes the outermost clip and stays on the stack for the whole frame. Later
    // PushClip calls are cut to it, so a full replay leaves the pixels outside untouched.
    PushClip(area);
    const Pixel p = Pixel::FromColor(clear);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, p.r, p.g, p.b, 255);
    const SDL_Rect rect{static_cast<int>(area.x), static_cast<int>(area.y),
                        static_cast<int>(area.width), static_cast<int>(area.height)};
    // A filled rectangle is used because SDL_RenderClear ignores the clip and would wipe the whole
    // window. The casts drop fractions, so area is expected in whole pixels.
    SDL_RenderFillRect(_renderer, &rect);
}

void SdlRenderer2D::PresentArea(const Rect& area) {
    SDL_Window* window = SDL_RenderGetWindow(_renderer);
    if (!_software || window == nullptr) {
        // Without the software surface there is no way to show just a part, so the whole frame is
        // presented.
        Present();
        return;
    }
    // Queued SDL commands have to reach the surface before it is shown, and while the area's clip
    // is still set.
    SDL_RenderFlush(_renderer);
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    const SDL_Rect rect{static_cast<int>(area.x), static_cast<int>(area.y),
                        static_cast<int>(area.width), static_cast<int>(area.height)};
    // Only this rectangle is copied to the window; the rest goes on showing the previous frame.
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
}

std::optional<Bitmap> SdlRenderer2D::ReadPixels() {
    const int w = ScreenWidth();
    const int h = ScreenHeight();
    if (w <= 0 || h <= 0) {
        return std::nullopt;
    }
    Bitmap bitmap(w, h);
    // This has to run before Present, after which the contents of a back buffer are undefined. SDL
    // returns 0 on success.
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, bitmap.Data(),
                             bitmap.Pitch()) != 0) {
        Log::Error(std::string("Cannot read the screen: ") + SDL_GetError());
        return std::nullopt;
    }
    // The screen has no transparency; some renderers leave the alpha byte undefined.
    for (int y = 0; y < h; ++y) {
        // Rows are found by the pitch, and the alpha is the fourth byte of each RGBA pixel.
        std::uint8_t* row = bitmap.Data() + static_cast<std::size_t>(y) * bitmap.Pitch();
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 3] = 255;
        }
    }
    return bitmap;
}

// ---- clipping ----

void SdlRenderer2D::ApplyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const ClipRect& c = _clips.back();
    // An empty clip must still clip everything, not switch clipping off.
    const SDL_Rect rect{c.X, c.Y, std::max(c.Width, 0), std::max(c.Height, 0)};
    SDL_RenderSetClipRect(_renderer, &rect);
}

PixelRect SdlRenderer2D::CurrentClip() const {
    if (_clips.empty()) {
        // With no clip set, a square of 1048576 pixels stands for no limit. FillDirect still cuts
        // to the target's own size.
        return {0, 0, 1 << 20, 1 << 20};
    }
    const ClipRect& c = _clips.back();
    return {c.X, c.Y, c.Width, c.Height};
}

void SdlRenderer2D::DirectDrawBegin() {
    // Whatever SDL still has queued must land before pixels are written around it.
    if (_target != nullptr) {
        SDL_RenderFlush(_renderer);
    }
}

void SdlRenderer2D::FillDirect(const SDL_Rect& rect, Pixel p) {
    // Needs a _target, and treats each pixel as a 32-bit 0xAARRGGBB word. The rectangle is first
    // cut to the clip and to the surface, as nothing below checks bounds.
    const PixelRect clip = CurrentClip();
    const int left = std::max({rect.x, clip.X, 0});
    const int right = std::min({rect.x + rect.w, clip.X + clip.Width, _target->w});
    const int top = std::max({rect.y, clip.Y, 0});
    const int bottom = std::min({rect.y + rect.h, clip.Y + clip.Height, _target->h});
    if (left >= right || top >= bottom) {
        return;
    }
    const std::uint32_t a = p.a;
    // Red and blue are multiplied together in one word, each in a 16-bit lane, and green in a word
    // of its own. The added 0x80 per lane is for rounding. A lane reaches at most 255 * 255 + 128
    // = 65153, so none spills into its neighbour.
    const std::uint32_t rb = ((static_cast<std::uint32_t>(p.r) << 16) | p.b) * a + 0x800080;
    const std::uint32_t g = (static_cast<std::uint32_t>(p.g) << 8) * a + 0x8000;
    const std::uint32_t solid = 0xFF000000u | (static_cast<std::uint32_t>(p.r) << 16) |
                                (static_cast<std::uint32_t>(p.g) << 8) | p.b;
    auto* base = static_cast<std::uint8_t*>(_target->pixels);
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) *
                                                                _target->pitch);
        // An opaque colour needs no reading of the old pixels and fills the row at once.
        if (a == 255) {
            std::fill(row + left, row + right, solid);
            continue;
        }
        for (int x = left; x < right; ++x) {
            const std::uint32_t q = row[x];
            std::uint32_t mixRb = rb + (q & 0xFF00FF) * (255 - a);
            // Adding the value's own high byte and shifting by 8 divides by 255 with rounding. Red
            // 200 at alpha 128 over red 100 gives 25600 + 128 + 12700 = 38428; plus 150 is 38578,
            // and shifted that is 150, where the exact value is 150.2.
            mixRb = ((mixRb + ((mixRb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
            std::uint32_t mixG = g + (q & 0xFF00) * (255 - a);
            mixG = ((mixG + ((mixG >> 8) & 0xFF00)) >> 8) & 0xFF00;
            row[x] = 0xFF000000u | mixRb | mixG;
        }
    }
}

bool SdlRenderer2D::ClipIsEmpty() const {
    // Covers negative sizes too, which PushClip stores when two clips do not overlap.
    return !_clips.empty() && (_clips.back().Width <= 0 || _clips.back().Height <= 0);
}

void SdlRenderer2D::PushClip(const Rect& r) {
    // The clip is rounded outwards so that partly covered pixels stay visible: x 10.4 with width
    // 5.2 ends at 15.6 and becomes 10 to 16, a width of 6.
    ClipRect c{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), 0, 0};
    c.Width = static_cast<int>(std::ceil(r.x + r.width)) - c.X;
    c.Height = static_cast<int>(std::ceil(r.y + r.height)) - c.Y;
    if (!_clips.empty()) {
        const ClipRect& outer = _clips.back();
        const int x0 = std::max(c.X, outer.X);
        const int y0 = std::max(c.Y, outer.Y);
        const int x1 = std::min(c.X + c.Width, outer.X + outer.Width);
        const int y1 = std::min(c.Y + c.Height, outer.Y + outer.Height);
        // Clips that do not meet give a negative size: 20 to 30 inside 0 to 10 yields x 20 and
        // width -10. It is kept as it is, since anything nested in it then stays empty as well.
        c = {x0, y0, x1 - x0, y1 - y0};
    }
    _clips.push_back(c);
    ApplyClip();
}

void SdlRenderer2D::PopClip() {
    if (_clips.empty()) {
        Log::Warning("PopClip without PushClip");
        return;
    }
    // Each entry was already cut to the ones around it, so the new top is the full clip and needs
    // no recomputing.
    _clips.pop_back();
    ApplyClip();
}

// ---- drawing ----

void SdlRenderer2D::DrawRegion(std::uint32_t id, const Slot& slot, Region src, Rect dst,
                               Color color, float rotation, Vector2 pivot) {
    // Sprites, slices, straight fills and text labels all end up here. src is in texture pixels,
    // dst in screen units, and pivot is a fraction of dst.
    if (src.Width <= 0 || src.Height <= 0 || color.a <= 0.0f) {
        return;
    }
    if (ClipIsEmpty()) {
        return;
    }
    // A negative extent mirrors; normalise the rectangle and move the pivot with it.
    bool flipX = false;
    bool flipY = false;
    // Example: x 100, width -40 and pivot 0.25 become x 60, width 40 and pivot 0.75. The turning
    // point stays at 90 on the screen.
    if (dst.width < 0.0f) {
        dst.x += dst.width;
        dst.width = -dst.width;
        pivot.x = 1.0f - pivot.x;
        flipX = true;
    }
    if (dst.height < 0.0f) {
        dst.y += dst.height;
        dst.height = -dst.height;
        pivot.y = 1.0f - pivot.y;
        flipY = true;
    }
    if (dst.width < MIN_EXTENT || dst.height < MIN_EXTENT) {
        return;
    }
    const Pixel tint = Pixel::FromColor(color);
    if (_software) {
        BakeRequest q;
        q.SrcX = src.X;
        q.SrcY = src.Y;
        q.SrcWidth = src.Width;
        q.SrcHeight = src.Height;
        q.RotationDegrees = rotation;
        q.PivotX = pivot.x;
        q.PivotY = pivot.y;
        q.FlipX = flipX;
        q.FlipY = flipY;
        q.Tint[0] = tint.r;
        q.Tint[1] = tint.g;
        q.Tint[2] = tint.b;
        q.Tint[3] = tint.a;
        q.DstWidth = std::max(Round(dst.width), 1);
        q.DstHeight = std::max(Round(dst.height), 1);
        // Quantize may change the request, so the test below and the pivots read q again rather
        // than the arguments.
        SoftwareSpriteCache::Quantize(q);
        if (q.RotationDegrees == 0.0f) {
            // Both edges are rounded, not the width. A sprite from 10.4 to 20.8 covers 10 to 21,
            // and a neighbour starting at 20.8 begins at 21, with no gap or overlap between them.
            const int left = Round(dst.x);
            const int top = Round(dst.y);
            q.DstWidth = Round(dst.x + dst.width) - left;
            q.DstHeight = Round(dst.y + dst.height) - top;
            DirectDrawBegin();
            _baked->Draw(id, *slot.Image, q, left, top, _target, CurrentClip());
        } else {
            DirectDrawBegin();
            // A turned picture is placed by the screen position of its pivot, not by its corner as
            // in the upright case.
            _baked->Draw(id, *slot.Image, q, Round(dst.x + q.PivotX * dst.width),
                         Round(dst.y + q.PivotY * dst.height), _target, CurrentClip());
        }
        return;
    }
    // Colour and alpha are state kept by the texture, so they are set before each copy; otherwise
    // the tint of the last sprite sharing the texture would carry over.
    SDL_SetTextureColorMod(slot.Texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(slot.Texture, tint.a);
    const SDL_Rect source{src.X, src.Y, src.Width, src.Height};
    const SDL_FRect target{dst.x, dst.y, dst.width, dst.height};
    const SDL_FPoint center{pivot.x * dst.width, pivot.y * dst.height};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise for positive angles, so the sign is reversed and a positive rotation
    // here turns counter-clockwise. The centre is in pixels from the corner of dst.
    SDL_RenderCopyExF(_renderer, slot.Texture, &source, &target, -rotation, &center,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer2D::DrawSprite(const Sprite& sprite, const Rect& dst, Color color,
                               float rotationDegrees, Vector2 pivot) {
    if (!sprite.IsValid()) {
        return;
    }
    const Slot* slot = Find(sprite.TextureId);
    if (slot == nullptr) {
        return;
    }
    // Slicing wins over parts: a sliced sprite is drawn in nine pieces even when it also has
    // Parts.
    if (sprite.IsSliced()) {
        DrawSliced(sprite.TextureId, *slot, sprite, dst, color, rotationDegrees, pivot);
        return;
    }
    // Parts are used only for a turned sprite that is not mirrored. Upright, the whole picture is
    // drawn in one piece.
    if (sprite.Parts && rotationDegrees != 0.0f && dst.width > 0.0f && dst.height > 0.0f) {
        DrawInParts(sprite, dst, color, rotationDegrees, pivot);
        return;
    }
    DrawRegion(sprite.TextureId, *slot, {sprite.X, sprite.Y, sprite.Width, sprite.Height}, dst,
               color, rotationDegrees, pivot);
}

void SdlRenderer2D::DrawInParts(const Sprite& sprite, const Rect& dst, Color color,
                                float rotationDegrees, Vector2 pivot) {
    const SpriteParts& parts = *sprite.Parts;
    // The upright part is drawn first and so lies beneath the turning one. Its rotation of 0 keeps
    // this call from coming back here.
    DrawSprite(parts.Upright, dst, color, 0.0f, pivot);
    // The frame in the drawn rectangle, turning about the same screen point as the whole would.
    const float sx = dst.width / static_cast<float>(sprite.Width);
    const float sy = dst.height / static_cast<float>(sprite.Height);
    const Rect frame{dst.x + static_cast<float>(parts.FrameX) * sx,
                     dst.y + static_cast<float>(parts.FrameY) * sy,
                     static_cast<float>(parts.FrameWidth) * sx,
                     static_cast<float>(parts.FrameHeight) * sy};
    // A 100 pixel wide sprite drawn at x 50 with width 200 has a scale of 2. A frame at 10, 40
    // wide, lands at x 70 with width 80, and a pivot of 0.5 becomes (100 - 20) / 80 = 1. Both
    // pivots are at 150 on the screen.
    const Vector2 framePivot{(pivot.x * dst.width - (frame.x - dst.x)) / frame.width,
                             (pivot.y * dst.height - (frame.y - dst.y)) / frame.height};
    DrawSprite(parts.Turning, frame, color, rotationDegrees, framePivot);
}

void SdlRenderer2D::DrawSliced(std::uint32_t id, const Slot& slot, const Sprite& sprite, Rect dst,
                               Color color, float rotation, Vector2 pivot) {
    // Unlike DrawRegion, a negative extent is only turned the right way round here: the picture is
    // not mirrored and the pivot fraction stays as given.
    dst.x = dst.width < 0.0f ? dst.x + dst.width : dst.x;
    dst.width = std::fabs(dst.width);
    dst.y = dst.height < 0.0f ? dst.y + dst.height : dst.y;
    dst.height = std::fabs(dst.height);

    const int srcLeft = std::clamp(Round(sprite.BorderLeft), 0, sprite.Width);
    // The second border gets only what the first leaves. In a 10 pixel wide sprite, borders of 7
    // and 6 become 7 and 3, and the middle column is empty.
    const int srcRight = std::clamp(Round(sprite.BorderRight), 0, sprite.Width - srcLeft);
    const int srcTop = std::clamp(Round(sprite.BorderTop), 0, sprite.Height);
    const int srcBottom = std::clamp(Round(sprite.BorderBottom), 0, sprite.Height - srcTop);

    float left = static_cast<float>(srcLeft) * _sliceScale;
    float right = static_cast<float>(srcRight) * _sliceScale;
    float top = static_cast<float>(srcTop) * _sliceScale;
    float bottom = static_cast<float>(srcBottom) * _sliceScale;
    // Borders that do not fit shrink together, as the middle has nothing left to give.
    if (left + right > dst.width && left + right > 0.0f) {
        // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, keeping their proportion;
        // the middle column then has no width and is skipped below.
        const float k = dst.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > dst.height && top + bottom > 0.0f) {
        const float k = dst.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Four cut lines per axis bound three columns and three rows: piece col runs from entry col to
    // col + 1, in the source and on the screen alike.
    const int sx[4] = {sprite.X, sprite.X + srcLeft, sprite.X + sprite.Width - srcRight,
                       sprite.X + sprite.Width};
    const int sy[4] = {sprite.Y, sprite.Y + srcTop, sprite.Y + sprite.Height - srcBottom,
                       sprite.Y + sprite.Height};
    const float dx[4] = {dst.x, dst.x + left, dst.x + dst.width - right, dst.x + dst.width};
    const float dy[4] = {dst.y, dst.y + top, dst.y + dst.height - bottom, dst.y + dst.height};
    const float pivotX = dst.x + pivot.x * dst.width;
    const float pivotY = dst.y + pivot.y * dst.height;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Region src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const Rect piece{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // Borders of 0 make empty pieces, which are skipped before the divisions below.
            if (src.Width <= 0 || src.Height <= 0 || piece.width < MIN_EXTENT ||
                piece.height < MIN_EXTENT) {
                continue;
            }
            // Each piece gets the common turning point as a fraction of itself, often outside 0 to
            // 1, so that the nine turn as one. With the point at 50, a piece from 0 to 20 gets
            // 2.5.
            const Vector2 piecePivot{(pivotX - piece.x) / piece.width,
                                     (pivotY - piece.y) / piece.height};
            DrawRegion(id, slot, src, piece, color, rotation, piecePivot);
        }
    }
}

void SdlRenderer2D::DrawSpriteFilled(const Sprite& sprite, const Rect& dst, Color color,
                                     FillMethod method, float fill) {
    fill = math::Clamp01(fill);
    if (!sprite.IsValid() || fill <= 0.0f) {
        return;
    }
    const Slot* slot = Find(sprite.TextureId);
    if (slot == nullptr) {
        return;
    }
    if (method == FillMethod::None || fill >= 1.0f) {
        // A complete fill is drawn as one plain region, without slice borders or parts.
        DrawRegion(sprite.TextureId, *slot, {sprite.X, sprite.Y, sprite.Width, sprite.Height}, dst,
                   color, 0.0f, {0.5f, 0.5f});
        return;
    }
    switch (method) {
        case FillMethod::Horizontal: {
            // Filled from the left edge.
            const int width = std::max(Round(static_cast<float>(sprite.Width) * fill), 1);
            // The source is cut at a whole pixel and the screen width at the exact fraction, so
            // the edge moves smoothly while the picture may stretch slightly. At least one source
            // pixel is kept, or DrawRegion would drop a very small fill.
            DrawRegion(sprite.TextureId, *slot, {sprite.X, sprite.Y, width, sprite.Height},
                       {dst.x, dst.y, dst.width * fill, dst.height}, color, 0.0f, {0.5f, 0.5f});
            break;
        }
        case FillMethod::Vertical: {
            // Filled from the bottom edge.
            const int height = std::max(Round(static_cast<float>(sprite.Height) * fill), 1);
            // The source is cut from its lowest rows: a sprite 40 high filled to 0.25 uses rows 30
            // to 39, drawn from three quarters of the way down dst.
            DrawRegion(sprite.TextureId, *slot,
                       {sprite.X, sprite.Y + sprite.Height - height, sprite.Width, height},
                       {dst.x, dst.y + dst.height * (1.0f - fill), dst.width, dst.height * fill},
                       color, 0.0f, {0.5f, 0.5f});
            break;
        }
        default:
            DrawRadial(sprite.TextureId, *slot, sprite, dst, color, fill);
            break;
    }
}

void SdlRenderer2D::DrawRadial(std::uint32_t id, const Slot& slot, const Sprite& sprite, Rect dst,
                               Color color, float fill) {
    // A fan from the centre, clockwise from the top, split at the corners so every edge of the
    // fan lies on the rectangle.
    dst.x = dst.width < 0.0f ? dst.x + dst.width : dst.x;
    dst.width = std::fabs(dst.width);
    dst.y = dst.height < 0.0f ? dst.y + dst.height : dst.y;
    dst.height = std::fabs(dst.height);
    if (dst.width < MIN_EXTENT || dst.height < MIN_EXTENT || ClipIsEmpty()) {
        return;
    }
    // On the software route the slot has no SDL texture; this is replaced by a baked one below.
    SDL_Texture* texture = slot.Texture;
    // Texture coordinates are fractions of the whole texture, so the sprite's rectangle is divided
    // by the slot's size.
    float u0 = static_cast<float>(sprite.X) / static_cast<float>(slot.Width);
    float v0 = static_cast<float>(sprite.Y) / static_cast<float>(slot.Height);
    float u1 = static_cast<float>(sprite.X + sprite.Width) / static_cast<float>(slot.Width);
    float v1 = static_cast<float>(sprite.Y + sprite.Height) / static_cast<float>(slot.Height);
    Pixel tint = Pixel::FromColor(color);
    if (_software) {
        BakeRequest q;
        q.SrcX = sprite.X;
        q.SrcY = sprite.Y;
        q.SrcWidth = sprite.Width;
        q.SrcHeight = sprite.Height;
        q.DstWidth = std::max(Round(dst.width), 1);
        q.DstHeight = std::max(Round(dst.height), 1);
        q.Tint[0] = tint.r;
        q.Tint[1] = tint.g;
        q.Tint[2] = tint.b;
        q.Tint[3] = tint.a;
        texture = _baked->BakedTexture(id, *slot.Image, q);
        // The baked texture holds just this sprite with its tint already applied. The fan
        // therefore uses the full 0 to 1 range and white vertices, or the tint would count twice.
        u0 = v0 = 0.0f;
        u1 = v1 = 1.0f;
        tint = {255, 255, 255, 255};
    }
    if (texture == nullptr) {
        return;
    }
    const float halfW = dst.width * 0.5f;
    const float halfH = dst.height * 0.5f;
    const float cx = dst.x + halfW;
    const float cy = dst.y + halfH;
    const float end = fill * 2.0f * math::PI;
    // The angle from straight up to the top right corner, 45 degrees for a square. By symmetry it
    // gives the other three corners in stops.
    const float corner = std::atan2(halfW, halfH);
    const float stops[6] = {
        0.0f, corner, math::PI - corner, math::PI + corner, 2.0f * math::PI - corner, end};
    // Room for the centre and six stops. Corners past the end are left out, so the rest stay in
    // rising order with end last. A square filled to 0.5 keeps 0, 45, 135 and 180 degrees: five
    // vertices and three triangles.
    SDL_Vertex vertices[7];
    int count = 0;
    const SDL_Color vertexColor{tint.r, tint.g, tint.b, tint.a};
    auto vertex = [&](float x, float y) {
        const float fu = (x - dst.x) / dst.width;
        const float fv = (y - dst.y) / dst.height;
        return SDL_Vertex{{x, y}, vertexColor, {u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv}};
    };
    vertices[count++] = vertex(cx, cy);
    for (float angle : stops) {
        if (angle > end) {
            continue;
        }
        // Angles run clockwise from the top, and y grows downwards, so angle 0 points to (0, -1).
        const float dx = std::sin(angle);
        const float dy = -std::cos(angle);
        const float t = std::min(std::fabs(dx) > 1e-6f ? halfW / std::fabs(dx) : 1e30f,
                                 std::fabs(dy) > 1e-6f ? halfH / std::fabs(dy) : 1e30f);
        vertices[count++] = vertex(cx + dx * t, cy + dy * t);
    }
    // At most seven vertices give five triangles of three indices, each made of the centre and two
    // neighbouring stops.
    int indices[15];
    int indexCount = 0;
    for (int i = 1; i + 1 < count; ++i) {
        indices[indexCount++] = 0;
        indices[indexCount++] = i;
        indices[indexCount++] = i + 1;
    }
    if (indexCount > 0) {
        SDL_RenderGeometry(_renderer, texture, vertices, count, indices, indexCount);
    }
}

void SdlRenderer2D::FillRect(const Rect& dst, Color color) {
    if (color.a <= 0.0f || dst.width <= 0.0f || dst.height <= 0.0f || ClipIsEmpty()) {
        return;
    }
    const Pixel p = Pixel::FromColor(color);
    // An opaque colour is written without blending, as the result would be the same.
    SDL_SetRenderDrawBlendMode(_renderer, p.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, p.r, p.g, p.b, p.a);
    if (_software) {
        // Whole pixels, so that neighbouring rectangles meet without gaps or overlaps.
        const int left = Round(dst.x);
        const int top = Round(dst.y);
        const SDL_Rect rect{left, top, Round(dst.x + dst.width) - left,
                            Round(dst.y + dst.height) - top};
        // With a writable surface the pixels are mixed here, after SDL's queue has been flushed;
        // otherwise SDL fills the same rounded rectangle.
        if (_target != nullptr) {
            DirectDrawBegin();
            FillDirect(rect, p);
            return;
        }
        SDL_RenderFillRect(_renderer, &rect);
        return;
    }
    const SDL_FRect rect{dst.x, dst.y, dst.width, dst.height};
    SDL_RenderFillRectF(_renderer, &rect);
}

// ---- text ----

void SdlRenderer2D::DrawText(std::string_view text, const Rect& dst, const TextStyle& style,
                             float sizeScale) {
    if (text.empty() || style.TextColor.a <= 0.0f || !_fonts->HasFont()) {
        return;
    }
    // The layout object is shared with MeasureText and rebuilt by each call, so its lines and runs
    // hold only until the next Build.
    _layout.Build(text, style.FontSize, sizeScale, style.Bold, style.WordWrap ? dst.width : 0.0f,
                  *_fonts);
    // A visible outline is at least one pixel wide, so 0.3 becomes 1; 0 means no outline.
    const int outline = style.OutlineColor.a > 0.0f && style.OutlineWidth > 0.0f
                            ? std::max(Round(style.OutlineWidth), 1)
                            : 0;
    const float top = _layout.BlockTop(dst.y, dst.height, style.VAlign);
    const auto runs = _layout.Runs();
    for (const TextLine& line : _layout.Lines()) {
        const float left = TextLayout::LineLeft(line, dst.x, dst.width, style.Align);
        for (std::uint32_t r = line.FirstRun; r < line.FirstRun + line.RunCount; ++r) {
            const TextRun& run = runs[r];
            const int size = Round(run.Size);
            // The colour is not part of the lookup. It is applied as a tint when drawing, so a
            // label that only changes colour can use the same rendered text.
            const RenderedText& rendered =
                _text->Get(text.substr(run.Begin, run.Length), size, style.Bold, outline);
            const float x = std::round(left + run.X);
            // Runs of different sizes share one baseline: with a line ascent of 30, a run whose
            // ascent is 20 starts 10 lower. Whole-pixel positions keep the glyphs, drawn at their
            // own size, from being smeared.
            const float y =
                std::round(top + line.Top + line.Ascent - _fonts->Ascent(run.Size, style.Bold));
            if (rendered.Outline.Id != 0) {
                if (const Slot* slot = Find(rendered.Outline.Id)) {
                    // The outline picture is wider than the fill by its width on each side, so it
                    // starts that much further up and left. It is drawn first so that the fill
                    // covers its inner part.
                    const auto o = static_cast<float>(rendered.OutlineWidth);
                    DrawRegion(rendered.Outline.Id, *slot, {0, 0, slot->Width, slot->Height},
                               {x - o, y - o, static_cast<float>(slot->Width),
                                static_cast<float>(slot->Height)},
                               style.OutlineColor, 0.0f, {0.5f, 0.5f});
                }
            }
            if (const Slot* slot = Find(rendered.Fill.Id)) {
                DrawRegion(
                    rendered.Fill.Id, *slot, {0, 0, slot->Width, slot->Height},
                    {x, y, static_cast<float>(slot->Width), static_cast<float>(slot->Height)},
                    style.TextColor, 0.0f, {0.5f, 0.5f});
            }
        }
    }
}

Vector2 SdlRenderer2D::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth,
                                   float sizeScale) {
    // The layout is built just as in DrawText, so the measured size matches what would be drawn
    // with the same style, scale and width. Without WordWrap the width is ignored and passed as 0.
    _layout.Build(text, style.FontSize, sizeScale, style.Bold, style.WordWrap ? wrapWidth : 0.0f,
                  *_fonts);
    return _layout.Size();
}

}  // namespace eng
