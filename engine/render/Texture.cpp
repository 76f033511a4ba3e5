/*
 * Uploads a bitmap on construction and releases its device texture on destruction, unless the
 * upload gave no id or the weak life token shows the device has gone.
 */
#include "render/Texture.h"

#include "draw/RenderDevice.h"

namespace eng {

Texture::Texture(RenderDevice& device, Bitmap pixels)
    : _pixels(std::move(pixels)), _device(&device), _deviceAlive(device.LifeToken()) {
    const TextureInfo info = device.CreateTexture(_pixels);
    _sprite.Name = "Texture";
    _sprite.TextureId = info.Id;
    _sprite.Width = info.Width;
    _sprite.Height = info.Height;
}

Texture::~Texture() {
    if (_sprite.TextureId != 0 && !_deviceAlive.expired()) {
        _device->DestroyTexture(_sprite.TextureId);
    }
}

}  // namespace eng
