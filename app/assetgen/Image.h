#pragma once
#include <cairo.h>

#include <array>
#include <string>

namespace mg::assetgen {

// An ARGB32 Cairo surface with its drawing context, cleared to transparent. Owns both.
class Image {
  public:
    Image(int width, int height);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    cairo_t* Cr() const { return _cr; }
    cairo_surface_t* Surface() const { return _surface; }

    // Writes the image as PNG. Returns false on an I/O or encoding error.
    bool WritePng(const std::string& path) const;
    // Blurs every channel in place (three box passes, a close Gaussian approximation). radius in
    // pixels.
    void Blur(double radius);

  private:
    int _width;
    int _height;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

// The smallest frame {x, y, width, height} holding every pixel that is not fully transparent,
// grown by `margin` pixels within the image; the whole image when it is empty.
std::array<int, 4> OpaqueBounds(const Image& image, int margin);
// A copy of the frame of `source`.
Image Crop(const Image& source, const std::array<int, 4>& frame);

}  // namespace mg::assetgen
