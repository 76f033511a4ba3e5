/*
 * Converts between picture files or bytes and RGBA bitmaps through SDL_image. Reading goes from
 * Load or Decode to FromSurface, which converts whatever pixel layout was loaded and copies it
 * into a Bitmap. Writing goes through Encode, which lends the bitmap's pixels to an SDL surface
 * and has the encoder write into a byte vector by way of a custom SDL_RWops; Save hands those
 * bytes to AtomicFile. An empty vector means failure all along the writing path.
 */
#include "render/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/AtomicFile.h"
#include "core/Log.h"

namespace eng {
namespace {

// An SDL stream that appends to a byte vector, so encoders can write to memory.
struct VectorStream {
    std::vector<std::uint8_t>* Out = nullptr;
    std::size_t Position = 0;
};

Sint64 StreamSize(SDL_RWops* ops) {
    auto* s = static_cast<VectorStream*>(ops->hidden.unknown.data1);
    return static_cast<Sint64>(s->Out->size());
}

// A target past the end is allowed; StreamWrite fills the gap when it writes there. A negative one
// gives -1 and leaves the position alone.
Sint64 StreamSeek(SDL_RWops* ops, Sint64 offset, int whence) {
    auto* s = static_cast<VectorStream*>(ops->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) {
        base = static_cast<Sint64>(s->Position);
    } else if (whence == RW_SEEK_END) {
        base = static_cast<Sint64>(s->Out->size());
    }
    const Sint64 target = base + offset;
    if (target < 0) {
        return SDL_SetError("seek before start");
    }
    s->Position = static_cast<std::size_t>(target);
    return target;
}

std::size_t StreamRead(SDL_RWops*, void*, std::size_t, std::size_t) {
    return 0;
}

// Overwrites at the position and grows the vector only past its end, so an encoder may seek back
// and patch earlier bytes. With 100 bytes held, 4 written at 20 leave the size at 100; 10 written
// at 120 make it 130, with zeros in bytes 100 to 119.
std::size_t StreamWrite(SDL_RWops* ops, const void* data, std::size_t size, std::size_t count) {
    auto* s = static_cast<VectorStream*>(ops->hidden.unknown.data1);
    const std::size_t bytes = size * count;
    if (s->Out->size() < s->Position + bytes) {
        s->Out->resize(s->Position + bytes);
    }
    std::memcpy(s->Out->data() + s->Position, data, bytes);
    s->Position += bytes;
    return count;
}

// Frees only the SDL_RWops from SDL_AllocRW; the VectorStream and its vector belong to Encode.
int StreamClose(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

SDL_Surface* WrapBitmap(const Bitmap& bitmap) {
    // The encoders only read; the surface borrows the bitmap's pixels.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.Data()),
                                              bitmap.Width(), bitmap.Height(), 32, bitmap.Pitch(),
                                              SDL_PIXELFORMAT_RGBA32);
}

// Takes ownership of `loaded` and frees it whether or not the conversion works, so callers must
// not touch it afterwards.
std::optional<Bitmap> FromSurface(SDL_Surface* loaded) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    Bitmap bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row, because SDL may pad its rows to a pitch wider than the bitmap's.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(bitmap.Data() + static_cast<std::size_t>(y) * bitmap.Pitch(),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(bitmap.Pitch()));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

enum class Format { Png, Jpg };

std::vector<std::uint8_t> Encode(const Bitmap& bitmap, Format format, int quality) {
    std::vector<std::uint8_t> out;
    if (bitmap.IsEmpty()) {
        Log::Warning("Cannot encode an empty picture");
        return out;
    }
    SDL_Surface* surface = WrapBitmap(bitmap);
    SDL_RWops* ops = surface != nullptr ? SDL_AllocRW() : nullptr;
    if (ops == nullptr) {
        SDL_FreeSurface(surface);
        Log::Error(std::string("Cannot encode a picture: ") + SDL_GetError());
        return out;
    }
    VectorStream stream{&out, 0};
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = StreamSize;
    ops->seek = StreamSeek;
    ops->read = StreamRead;
    ops->write = StreamWrite;
    ops->close = StreamClose;
    ops->hidden.unknown.data1 = &stream;
    // The 1 asks SDL_image to close the stream, which must not outlive the local it points to.
    // Quality counts for JPG only: 0 becomes 1 and 150 becomes 100.
    const int rc = format == Format::Png
                       ? IMG_SavePNG_RW(surface, ops, 1)
                       : IMG_SaveJPG_RW(surface, ops, 1, std::clamp(quality, 1, 100));
    SDL_FreeSurface(surface);
    if (rc != 0) {
        Log::Error(std::string("Cannot encode a picture: ") + SDL_GetError());
        // Drops a half-written picture, so that callers can take empty as failure.
        out.clear();
    }
    return out;
}

// A failed encode returns before the file is touched, so an existing picture stays as it was.
bool Save(const Bitmap& bitmap, const std::string& path, Format format, int quality) {
    const std::vector<std::uint8_t> bytes = Encode(bitmap, format, quality);
    if (bytes.empty()) {
        return false;
    }
    return AtomicFile::Write(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

std::optional<Bitmap> ImageCodec::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        Log::Warning("Cannot read picture " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    std::optional<Bitmap> bitmap = FromSurface(loaded);
    if (!bitmap) {
        Log::Warning("Cannot convert picture " + path + ": " + SDL_GetError());
    }
    return bitmap;
}

std::optional<Bitmap> ImageCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        Log::Warning("Cannot decode an empty picture");
        return std::nullopt;
    }
    // The stream reads the caller's bytes in place; they are needed only until this call returns,
    // as FromSurface copies the pixels.
    SDL_RWops* ops = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = ops != nullptr ? IMG_Load_RW(ops, 1) : nullptr;
    if (loaded == nullptr) {
        Log::Warning(std::string("Cannot decode picture: ") + SDL_GetError());
        return std::nullopt;
    }
    return FromSurface(loaded);
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const Bitmap& bitmap) {
    return Encode(bitmap, Format::Png, 0);
}

std::vector<std::uint8_t> ImageCodec::EncodeJpg(const Bitmap& bitmap, int quality) {
    return Encode(bitmap, Format::Jpg, quality);
}

bool ImageCodec::SavePng(const Bitmap& bitmap, const std::string& path) {
    return Save(bitmap, path, Format::Png, 0);
}

bool ImageCodec::SaveJpg(const Bitmap& bitmap, const std::string& path, int quality) {
    return Save(bitmap, path, Format::Jpg, quality);
}

}  // namespace eng
