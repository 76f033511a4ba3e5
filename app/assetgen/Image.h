#pragma once
#include <cairo.h>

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

}  // namespace mg::assetgen
