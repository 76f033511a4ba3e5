#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/Sprite.h"
#include "render/Bitmap.h"
#include "render/ImageCodec.h"

namespace eng {

class RenderDevice;

// A picture made at run time (a screen capture) that its owner can draw, encode and free.
// Keeps its pixels for encoding; the device texture is freed with it (safe after the device
// itself is gone).
class Texture {
  public:
    Texture(RenderDevice& device, Bitmap pixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _pixels.Width(); }
    int Height() const { return _pixels.Height(); }
    const Bitmap& Pixels() const { return _pixels; }
    // The whole picture as a sprite (centre pivot); invalid when the upload failed.
    const Sprite& AsSprite() const { return _sprite; }

    std::vector<std::uint8_t> EncodeToPng() const { return ImageCodec::EncodePng(_pixels); }
    std::vector<std::uint8_t> EncodeToJpg(int quality = ImageCodec::DEFAULT_JPG_QUALITY) const {
        return ImageCodec::EncodeJpg(_pixels, quality);
    }

  private:
    Bitmap _pixels;
    Sprite _sprite;
    RenderDevice* _device;
    std::weak_ptr<int> _deviceAlive;
};

}  // namespace eng
