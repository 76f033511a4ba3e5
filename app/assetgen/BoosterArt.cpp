/*
 * Draws four sprites with cairo and passes each to the AssetWriter: the back and front of a jelly
 * creature, a dashed slot ring and a flame particle. Back and Front trace the same JellyPath on
 * canvases of equal size, so the two layers line up when stacked. Each function owns its image,
 * and nothing drawn in one affects another.
 */
#include "BoosterArt.h"

#include "AssetWriter.h"
#include "Image.h"
#include "Paint.h"

#include <cmath>

namespace mg::assetgen {
namespace {

// Centre and base radius on the 256-pixel canvas. At the bottom the outline reaches 114 * 1.025 +
// 7 = 123.85 from the centre, and the 7-pixel rim adds 3.5, which still fits within 128. A larger
// radius, wobble or drip would be cut off.
constexpr double C = 128.0;
constexpr double R = 114.0;

// A jelly outline: a circle with a soft wobble and three drips along the bottom.
void JellyPath(cairo_t* cr) {
    // Starts without a current point, so no line joins this outline to an earlier path.
    cairo_new_sub_path(cr);
    constexpr int STEPS = 96;
    for (int i = 0; i <= STEPS; ++i) {
        const double a = 2.0 * M_PI * i / STEPS;
        double r = R * (1.0 + 0.025 * std::sin(5.0 * a) + 0.015 * std::cos(9.0 * a));
        // Drips: the lower half (sin a > 0 is down in pixel space) sags in three places.
        const double down = std::sin(a);
        if (down > 0.0) {
            // The cosine peaks straight down and 60 degrees to either side, giving three drips;
            // `down` scales them to 7 pixels in the middle and 3.5 at the sides. The sixth power
            // narrows them, and the max is needed because an even power would turn negative
            // cosines into extra drips.
            r += 7.0 * std::pow(std::max(0.0, std::cos(6.0 * (a - M_PI / 2.0))), 6.0) * down;
        }
        const double x = C + r * std::cos(a);
        const double y = C + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void Back(AssetWriter& out) {
    Image img(256, 256);
    cairo_t* cr = img.Cr();
    SoftShadow(img, JellyPath, 0, 6, 8, Hex(0x0A2A14, 0.35));
    JellyPath(cr);
    FillRadial(cr, C - 30, C - 36, R * 1.3, Hex(0xB8FF86, 0.95), Hex(0x1E9A3C, 0.95));
    // Darker depth towards the bottom, where the swallowed spheres settle.
    JellyPath(cr);
    // Runs from y 14 to y 242, so the tint is absent at the top and about 0.225 opaque at the
    // middle. Below y 242 the last stop's colour continues into the drips.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, C - R, 0, C + R);
    AddStop(g, 0.0, WithAlpha(Hex(0x0E4A22), 0.0));
    AddStop(g, 1.0, WithAlpha(Hex(0x0E4A22), 0.45));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up the one from
    // creation.
    cairo_pattern_destroy(g);
    // Bubbles floating in the jelly.
    const double bubbles[][3] = {{70, 150, 9}, {186, 170, 6}, {96, 196, 5}, {172, 92, 4}};
    for (const auto& b : bubbles) {
        CirclePath(cr, b[0], b[1], b[2]);
        SetColor(cr, WithAlpha(WHITE, 0.28));
        // Preserving the path lets the stroke below outline the same circle.
        cairo_fill_preserve(cr);
        SetColor(cr, WithAlpha(WHITE, 0.55));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    out.Sprite("slime_back", "items", img, {});
}

void Slot(AssetWriter& out) {
    Image img(128, 128);
    cairo_t* cr = img.Cr();
    CirclePath(cr, 64, 64, 58);
    // The gradient centre lies 8 pixels below the ring's centre, which shifts the shading
    // downwards.
    FillRadial(cr, 64, 72, 60, Hex(0x0B3D1C, 0.55), Hex(0x0B3D1C, 0.15));
    CirclePath(cr, 64, 64, 58);
    SetColor(cr, WithAlpha(Hex(0xD8FFB0), 0.7));
    cairo_set_line_width(cr, 5);
    const double dash[] = {10.0, 8.0};
    cairo_set_dash(cr, dash, 2, 0.0);
    cairo_stroke(cr);
    // The dash setting stays on the context until replaced, so it is switched back to solid lines.
    cairo_set_dash(cr, nullptr, 0, 0.0);
    out.Sprite("slime_slot", "items", img, {});
}

void Front(AssetWriter& out) {
    Image img(256, 256);
    cairo_t* cr = img.Cr();
    // A thin film: only the rim and a gloss, so what is inside shows through.
    JellyPath(cr);
    // The gradient begins at radius 62.7, and everything inside that takes the first, fully
    // transparent stop. The 0.8 stop falls at about radius 108, which keeps most of the colour
    // near the rim.
    cairo_pattern_t* film = cairo_pattern_create_radial(C, C, R * 0.55, C, C, R * 1.05);
    AddStop(film, 0.0, WithAlpha(Hex(0x9CFF7A), 0.0));
    AddStop(film, 0.8, WithAlpha(Hex(0x7AF06A), 0.28));
    AddStop(film, 1.0, WithAlpha(Hex(0x3CC85A), 0.55));
    cairo_set_source(cr, film);
    cairo_fill(cr);
    cairo_pattern_destroy(film);
    // cairo_fill cleared the path, so the outline is traced again for the rim.
    JellyPath(cr);
    SetColor(cr, Hex(0x0F5A2A));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    EllipsePath(cr, C - 46, C - 62, 30, 15);
    SetColor(cr, WithAlpha(WHITE, 0.7));
    cairo_fill(cr);
    CirclePath(cr, C - 78, C - 30, 7);
    SetColor(cr, WithAlpha(WHITE, 0.55));
    cairo_fill(cr);
    // A hungry face near the top, clear of the slots below it.
    for (int side = -1; side <= 1; side += 2) {
        EllipsePath(cr, C + side * 26, C - 52, 11, 14);
        SetColor(cr, Hex(0x12331A));
        cairo_fill(cr);
        // The highlight sits 3 pixels left of centre in both eyes instead of being mirrored, so
        // the light seems to come from one side.
        CirclePath(cr, C + side * 26 - 3, C - 57, 4.5);
        SetColor(cr, WHITE);
        cairo_fill(cr);
    }
    cairo_move_to(cr, C - 22, C - 28);
    cairo_curve_to(cr, C - 12, C - 12, C + 12, C - 12, C + 22, C - 28);
    // Closing the curve adds the straight upper edge of the mouth.
    cairo_close_path(cr);
    SetColor(cr, Hex(0x12331A));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Drawn after the mouth so that the tongue lies on top of it.
    EllipsePath(cr, C, C - 19, 8, 4);
    SetColor(cr, Hex(0xFF7A8A));
    cairo_fill(cr);
    out.Sprite("slime_front", "items", img, {});
}

void Flame(AssetWriter& out) {
    Image img(48, 64);
    cairo_t* cr = img.Cr();
    // A tongue of fire pointing up: white core, soft edge (the emitter tints it).
    cairo_move_to(cr, 24, 2);
    // The two curves on the right and the two on the left mirror each other about x 24, for
    // example 42 against 6, so a change to one side needs its counterpart on the other.
    cairo_curve_to(cr, 30, 18, 44, 30, 42, 44);
    cairo_curve_to(cr, 40, 58, 30, 62, 24, 62);
    cairo_curve_to(cr, 18, 62, 8, 58, 6, 44);
    cairo_curve_to(cr, 4, 30, 18, 18, 24, 2);
    cairo_close_path(cr);
    // Only the opacity varies while the colour stays white, which leaves the hue to the tint. The
    // outer circle ends at y 10, so the tip above it fades out completely.
    cairo_pattern_t* g = cairo_pattern_create_radial(24, 46, 2, 24, 40, 30);
    AddStop(g, 0.0, WithAlpha(WHITE, 1.0));
    AddStop(g, 0.45, WithAlpha(WHITE, 0.85));
    AddStop(g, 1.0, WithAlpha(WHITE, 0.0));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    out.Sprite("particle_flame", "particles", img, {});
}

}  // namespace

// Each call adds one separately named sprite, so their order affects only the order in which files
// are written and names are claimed.
void GenerateBoosterArt(AssetWriter& out) {
    Back(out);
    Slot(out);
    Front(out);
    Flame(out);
}

}  // namespace mg::assetgen
