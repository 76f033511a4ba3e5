#include "AppIconArt.h"

#include "Image.h"
#include "Paint.h"
#include "SphereArt.h"

#include <algorithm>
#include <cmath>

namespace mg::assetgen {

namespace {

// Drawn on a 512 canvas and scaled to each size.
constexpr double CANVAS = 512;

struct IconSphere {
    int Rank;
    double X, Y, R;
};
// Three spheres resting in the glass and the next one waiting above it.
constexpr std::array<IconSphere, 3> RESTING = {
    {{3, 186, 335, 58}, {6, 318, 322, 70}, {8, 240, 208, 62}}};
constexpr IconSphere WAITING = {1, 256, 82, 40};

void GlassPath(cairo_t* cr) {
    cairo_move_to(cr, 112, 140);
    cairo_line_to(cr, 112, 360);
    cairo_arc_negative(cr, 152, 360, 40, M_PI, M_PI / 2);
    cairo_line_to(cr, 360, 400);
    cairo_arc_negative(cr, 360, 360, 40, M_PI / 2, 0);
    cairo_line_to(cr, 400, 140);
}

void DrawIcon(Image& img, int size) {
    cairo_t* cr = img.Cr();
    const double scale = size / CANVAS;
    cairo_scale(cr, scale, scale);
    // Below a pixel a line vanishes; small sizes keep the glass readable with a thicker stroke.
    const double onePixel = 1 / scale;
    const bool small = size < 48;

    RoundedRectPath(cr, 16, 16, 480, 480, 96);
    FillVertical(cr, 16, 496, Hex(0x4A5FD8), Hex(0x23286E), true);
    StrokeKeep(cr, WithAlpha(Hex(0x8FA4FF), 0.9), std::max(10.0, onePixel));
    cairo_new_path(cr);

    // The inside of the glass first, so the spheres sit in it.
    GlassPath(cr);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xD8ECFF, 0.22));
    cairo_fill(cr);
    for (const IconSphere& s : RESTING) {
        DrawSphere(img, s.Rank, small ? 0 : 1, s.X, s.Y, s.R);
    }
    if (!small) {
        DrawSphere(img, WAITING.Rank, 1, WAITING.X, WAITING.Y, WAITING.R);
    }
    GlassPath(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokeKeep(cr, Hex(0x1B1F5A), std::max(26.0, 2.2 * onePixel));
    StrokeKeep(cr, Hex(0xE6F4FF), std::max(14.0, 1.2 * onePixel));
    cairo_new_path(cr);
}

}  // namespace

std::vector<std::string> WriteAppIcons(const std::filesystem::path& dir, const std::string& name) {
    std::vector<std::string> errors;
    for (int size : APP_ICON_SIZES) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = dir / "hicolor" / sizeName / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        Image img(size, size);
        DrawIcon(img, size);
        const std::filesystem::path file = folder / (name + ".png");
        if (ec || !img.WritePng(file.string())) {
            errors.push_back("cannot write " + file.string());
        }
    }
    return errors;
}

}  // namespace mg::assetgen
