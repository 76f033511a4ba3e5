/*
 * Draws the leaderboard's sprites and writes them to the "ui" group. GenerateRating calls Row,
 * Medal and Spinner with fixed colours, and each call paints a fresh Image and hands it over, so
 * the calls share no state and their order does not matter to the drawing. Shapes used for both a
 * shadow and a body are lambdas, which lets the same outline be laid down twice.
 */
#include "RatingArt.h"

#include "AssetWriter.h"
#include "Image.h"
#include "Paint.h"

#include <cmath>
#include <numbers>

namespace mg::assetgen {

namespace {

SpriteOptions Sliced(int l, int t, int r, int b) {
    SpriteOptions o;
    // The order is left, top, right, bottom, in pixels.
    o.Border = std::array<int, 4>{l, t, r, b};
    return o;
}

// A board row: a rounded strip with a soft top light; the player's own row is golden.
void Row(AssetWriter& out, const char* name, Color top, Color bottom, Color edge) {
    Image img(192, 112);
    cairo_t* cr = img.Cr();
    auto shape = [](cairo_t* c) { RoundedRectPath(c, 6, 6, 180, 96, 30); };
    SoftShadow(img, shape, 0, 4, 4, Hex(0x1A1040, 0.25));
    shape(cr);
    // The final true keeps the path, which the edge stroke below still needs.
    FillVertical(cr, 6, 102, top, bottom, true);
    SetColor(cr, edge);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The light runs from x = 40 to 192 - 40 = 152, exactly between the side borders, so it stays
    // clear of the corners.
    cairo_move_to(cr, 40, 14);
    cairo_line_to(cr, 152, 14);
    SetColor(cr, WithAlpha(WHITE, 0.8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The corners end at 6 + 30 = 36 px, inside the 40 px borders, so stretching the middle leaves
    // them round.
    out.Sprite(name, "ui", img, Sliced(40, 40, 40, 40));
}

// A round medal on a two-tailed ribbon.
void Medal(AssetWriter& out, int place, Color metal) {
    Image img(128, 144);
    cairo_t* cr = img.Cr();
    const Color ribbon = place == 1 ? Hex(0xFF4F6A) : place == 2 ? Hex(0x3AA2FF) : Hex(0x5CCF3A);
    for (int side = -1; side <= 1; side += 2) {
        // The two passes mirror the tail about x = 64. The upper ends lie at y = 70 and 80, where
        // the disc painted later hides them.
        cairo_move_to(cr, 64 + side * 10, 70);
        cairo_line_to(cr, 64 + side * 38, 138);
        cairo_line_to(cr, 64 + side * 22, 128);
        cairo_line_to(cr, 64 + side * 12, 140);
        cairo_line_to(cr, 64 - side * 8, 80);
        cairo_close_path(cr);
        StrokeKeep(cr, Ink(ribbon), 5);
        SetColor(cr, ribbon);
        cairo_fill(cr);
    }
    auto disc = [](cairo_t* c) { CirclePath(c, 64, 60, 52); };
    SoftShadow(img, disc, 0, 4, 4, Hex(0x1A1040, 0.35));
    disc(cr);
    FillRadial(cr, 48, 42, 70, Lit(metal, 0.55), metal, true);
    StrokeKeep(cr, Ink(metal), 6);
    // StrokeKeep leaves the disc on the path and CirclePath only adds to it, so without this the
    // thin inner ring's stroke would trace the rim again.
    cairo_new_path(cr);
    CirclePath(cr, 64, 60, 38);
    SetColor(cr, WithAlpha(Darken(metal, 0.25), 0.7));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    StarPath(cr, 64, 60, 14, 6, 5);
    SetColor(cr, WithAlpha(WHITE, 0.35));
    cairo_fill(cr);
    EllipsePath(cr, 44, 34, 12, 6);
    SetColor(cr, WithAlpha(WHITE, 0.8));
    cairo_fill(cr);
    SpriteOptions o;
    // The pivot is the disc's centre, not the image's, because the tails make the picture taller
    // below.
    o.Pivot = std::array<double, 2>{64, 60};
    out.Sprite("medal_" + std::to_string(place), "ui", img, o);
}

// Eight dots of growing size round a circle; turned by the panel while a board loads.
void Spinner(AssetWriter& out) {
    Image img(128, 128);
    cairo_t* cr = img.Cr();
    constexpr int DOTS = 8;
    for (int i = 0; i < DOTS; ++i) {
        // Dot 0 is at the top and, as y points down, the others follow clockwise.
        const double angle = 2.0 * std::numbers::pi * i / DOTS;
        // Runs from 1/8 to 1, so the radius grows from 6 to 13 while the opacity rises with it.
        // The largest dot reaches 44 + 13 = 57 px from the centre, leaving room for its outline.
        const double t = static_cast<double>(i + 1) / DOTS;
        const double x = 64 + 44 * std::sin(angle);
        const double y = 64 - 44 * std::cos(angle);
        CirclePath(cr, x, y, 5 + 8 * t);
        StrokeKeep(cr, WithAlpha(UI_INK, 0.5 + 0.5 * t), 4);
        SetColor(cr, WithAlpha(WHITE, 0.35 + 0.65 * t));
        cairo_fill(cr);
    }
    out.Sprite("loading_spinner", "ui", img, {});
}

}  // namespace

void GenerateRating(AssetWriter& out) {
    Row(out, "rating_row", Hex(0xFFFBF3), Hex(0xF3E1CB), Hex(0xC9A27C));
    Row(out, "rating_row_self", Hex(0xFFF3A6), Hex(0xFFCF4A), Hex(0xB86A00));
    Medal(out, 1, Hex(0xFFC928));
    Medal(out, 2, Hex(0xC7D0E0));
    Medal(out, 3, Hex(0xD98A4A));
    Spinner(out);
}

}  // namespace mg::assetgen
