/*
 * Holds an image as one flat byte array and converts its 8-bit pixels to and from float colours.
 * The constructor fills through Fill, which goes through FillRect, so all three share one clipping
 * step.
 */
#include "render/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace eng {
namespace {

std::uint8_t ToByte(float v) {
    // Clamped before the cast, so a channel out of range saturates instead of wrapping: 1.2 gives
    // 255, 0.2 gives 51.
    return static_cast<std::uint8_t>(math::RoundToInt(math::Clamp01(v) * 255.0f));
}

}  // namespace

Pixel Pixel::FromColor(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Pixel::ToColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// _pixels is sized from the clamped members, so a negative width makes an empty bitmap.
Bitmap::Bitmap(int width, int height, Pixel fill)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
    Fill(fill);
}

Pixel Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return {};
    }
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::SetPixel(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    std::uint8_t* d = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    d[0] = p.r;
    d[1] = p.g;
    d[2] = p.b;
    d[3] = p.a;
}

void Bitmap::Fill(Pixel p) {
    FillRect(0, 0, _width, _height, p);
}

void Bitmap::FillRect(int x, int y, int width, int height, Pixel p) {
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    // The ranges are half-open: on a 10-wide image, x = -3 and width = 5 leave columns 0 and 1.
    const int x1 = std::min(x + width, _width);
    const int y1 = std::min(y + height, _height);
    const std::uint8_t bytes[4] = {p.r, p.g, p.b, p.a};
    for (int row = y0; row < y1; ++row) {
        std::uint8_t* d = &_pixels[(static_cast<std::size_t>(row) * _width + x0) * 4];
        for (int col = x0; col < x1; ++col, d += 4) {
            std::memcpy(d, bytes, 4);
        }
    }
}

}  // namespace eng
