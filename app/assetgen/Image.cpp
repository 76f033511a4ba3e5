/*
 * Wraps a Cairo ARGB32 surface and adds the pixel work that Cairo's drawing calls do not offer: a
 * blur, a search for the visible area, a copy of part of an image, and PNG output. Drawing goes
 * through the context, while the blur and the search read the surface memory directly. Direct
 * access follows a fixed order: flush first so pending drawing reaches memory, then mark the
 * surface dirty if the pixels were changed.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mg::assetgen {

// _surface is declared before _cr in the class, so it exists by the time the context is created on
// it. Round caps and joins are set here once and apply to each later stroke unless a caller
// changes them.
Image::Image(int width, int height)
    : _width(width),
      _height(height),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      _cr(cairo_create(_surface)) {
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
}

Image::~Image() {
    // The handles are null only after a move. The context holds its own reference to the surface,
    // so the surface memory goes away when both are released.
    if (_cr)
        cairo_destroy(_cr);
    if (_surface)
        cairo_surface_destroy(_surface);
}

Image::Image(Image&& other) noexcept
    : _width(other._width), _height(other._height), _surface(other._surface), _cr(other._cr) {
    // Clearing the source handles leaves one owner, otherwise both destructors would release the
    // same surface and context.
    other._surface = nullptr;
    other._cr = nullptr;
}

bool Image::WritePng(const std::string& path) const {
    cairo_surface_flush(_surface);
    return cairo_surface_write_to_png(_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

// One horizontal or vertical running-sum box pass over premultiplied ARGB32 pixels.
void BoxPass(std::uint32_t* px, int w, int h, int stride, int r, bool horizontal) {
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    // The pass writes back in place, so it reads from this copy. Without it, the value leaving the
    // window would already be blurred.
    std::vector<std::uint32_t> line(static_cast<size_t>(n));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> std::uint32_t& {
            return horizontal ? px[static_cast<size_t>(l) * stride + i]
                              : px[static_cast<size_t>(i) * stride + l];
        };
        for (int i = 0; i < n; ++i)
            line[static_cast<size_t>(i)] = at(i);
        int sum[4] = {0, 0, 0, 0};
        const int window = 2 * r + 1;
        // Pixels beyond the edge count as transparent, so the image fades towards its borders.
        auto get = [&](int i) -> std::uint32_t {
            return (i < 0 || i >= n) ? 0u : line[static_cast<size_t>(i)];
        };
        for (int i = -r; i <= r; ++i) {
            const std::uint32_t p = get(i);
            for (int c = 0; c < 4; ++c)
                sum[c] += static_cast<int>((p >> (8 * c)) & 0xFF);
        }
        for (int i = 0; i < n; ++i) {
            std::uint32_t out = 0;
            // Adding window / 2 rounds to nearest: with r = 1, a lone 255 gives (255 + 1) / 3 =
            // 85. The result cannot pass 255, so no channel spills into the next.
            for (int c = 0; c < 4; ++c)
                out |= static_cast<std::uint32_t>((sum[c] + window / 2) / window) << (8 * c);
            at(i) = out;
            // Slides the window one step, so the cost per pixel does not depend on r.
            const std::uint32_t add = get(i + r + 1), sub = get(i - r);
            for (int c = 0; c < 4; ++c)
                sum[c] += static_cast<int>((add >> (8 * c)) & 0xFF) -
                          static_cast<int>((sub >> (8 * c)) & 0xFF);
        }
    }
}

}  // namespace

void Image::Blur(double radius) {
    if (radius < 0.5)
        return;
    cairo_surface_flush(_surface);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(_surface));
    const int stride = cairo_image_surface_get_stride(_surface) / 4;
    // Three box passes of radius r approximate a Gaussian of sigma ~ radius/1.5... close enough for
    // shadows.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
    // A radius of 5 gives r = 3 and a window of 7, and three passes spread colour up to 9 pixels
    // each way.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(px, _width, _height, stride, r, true);
        BoxPass(px, _width, _height, stride, r, false);
    }
    cairo_surface_mark_dirty(_surface);
}

std::array<int, 4> OpaqueBounds(const Image& image, int margin) {
    cairo_surface_flush(image.Surface());
    const auto* px =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image.Surface()));
    const int stride = cairo_image_surface_get_stride(image.Surface()) / 4;
    // Starts inverted, so the first visible pixel sets all four sides and right stays -1 if there
    // is none.
    int left = image.Width(), top = image.Height(), right = -1, bottom = -1;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if ((px[y * stride + x] >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {0, 0, image.Width(), image.Height()};
    left = std::max(left - margin, 0);
    top = std::max(top - margin, 0);
    right = std::min(right + margin, image.Width() - 1);
    bottom = std::min(bottom + margin, image.Height() - 1);
    // right and bottom are inclusive, hence the + 1: visible columns 10 to 20 with a margin of 2
    // give x = 8 and width 15.
    return {left, top, right - left + 1, bottom - top + 1};
}

Image Crop(const Image& source, const std::array<int, 4>& frame) {
    Image out(frame[2], frame[3]);
    cairo_surface_flush(source.Surface());
    // The negative offset moves the frame's corner to (0, 0) of the new image.
    cairo_set_source_surface(out.Cr(), source.Surface(), -frame[0], -frame[1]);
    // SOURCE copies pixels with their alpha instead of blending. OVER is put back because the
    // caller may go on drawing with this context.
    cairo_set_operator(out.Cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(out.Cr());
    cairo_set_operator(out.Cr(), CAIRO_OPERATOR_OVER);
    return out;
}

}  // namespace mg::assetgen
