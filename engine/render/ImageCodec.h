#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/Bitmap.h"

namespace eng {

// PNG and JPG reading and writing. Files and bytes from outside are checked here: a missing or
// corrupt picture gives nothing and one log line, never a crash.
class ImageCodec {
  public:
    static constexpr int DEFAULT_JPG_QUALITY = 90;

    // Any format the image library reads (PNG, JPG, ...), converted to RGBA.
    static std::optional<Bitmap> Load(const std::string& path);
    static std::optional<Bitmap> Decode(std::span<const std::uint8_t> bytes);

    // Empty on failure (logged).
    static std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap);
    static std::vector<std::uint8_t> EncodeJpg(const Bitmap& bitmap,
                                               int quality = DEFAULT_JPG_QUALITY);
    // Write atomically (temporary file, then rename); false and a log line on failure.
    static bool SavePng(const Bitmap& bitmap, const std::string& path);
    static bool SaveJpg(const Bitmap& bitmap, const std::string& path,
                        int quality = DEFAULT_JPG_QUALITY);
};

}  // namespace eng
