#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Math.h"
#include "draw/Renderer2D.h"

namespace eng {

class Bitmap;

// A loaded or created texture: its id for Sprite::TextureId (0 = failed) and its pixel size.
struct TextureInfo {
    std::uint32_t Id = 0;
    int Width = 0;
    int Height = 0;
};

// A drawing backend: Renderer2D plus the frame and the textures behind sprites. The SDL backend
// draws for real; the recording backend keeps a list of calls and needs no SDL at all.
// Texture ids are never reused, so a sprite whose texture is gone draws nothing.
class RenderDevice : public Renderer2D {
  public:
    RenderDevice() : _alive(std::make_shared<int>(0)) {}
    ~RenderDevice() override = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Starts a frame: clears the whole screen to the colour and resets clipping.
    virtual void BeginFrame(Color clear) = 0;
    // Shows the frame.
    virtual void Present() = 0;
    // The pixels drawn since BeginFrame (call before Present); nothing when the backend cannot.
    virtual std::optional<Bitmap> ReadPixels() = 0;

    // Uploads pixels as a new texture; Id 0 on failure (logged).
    virtual TextureInfo CreateTexture(const Bitmap& pixels) = 0;
    // Reads a picture file into a new texture; Id 0 (and a warning) when it is missing or corrupt.
    virtual TextureInfo LoadTexture(const std::string& path) = 0;
    // Frees the texture; unknown ids are ignored.
    virtual void DestroyTexture(std::uint32_t id) = 0;

    // Expires when the device is destroyed; holders of texture ids check it before freeing them.
    std::weak_ptr<int> LifeToken() const { return _alive; }

  private:
    std::shared_ptr<int> _alive;
};

}  // namespace eng
