#pragma once

#include <cstdint>
#include <vector>

#include "core/Math.h"

namespace eng {

// One pixel of a Bitmap: 8-bit channels, straight (not premultiplied) alpha.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool operator==(const Pixel&) const = default;
    static Pixel FromColor(Color c);
    Color ToColor() const;
};

// Pixels in memory, rows top to bottom, four bytes each in R, G, B, A order. Used for captured
// frames, encoding and textures built at run time.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width <= 0 || _height <= 0; }

    // Out-of-range coordinates read as transparent black and ignore writes.
    Pixel GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Pixel p);
    void Fill(Pixel p);
    // Fills the part of the rectangle (x, y top-left, y down) that lies inside.
    void FillRect(int x, int y, int width, int height, Pixel p);

    // Width * Height * 4 bytes, rows without padding.
    std::uint8_t* Data() { return _pixels.data(); }
    const std::uint8_t* Data() const { return _pixels.data(); }
    int Pitch() const { return _width * 4; }

  private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace eng
