/*
 * Paints the glass container, its guide markers and the full-screen backdrops with cairo, and
 * hands each finished image to the AssetWriter as a sprite. Each helper owns its images and layers
 * them back to front, so the order of the calls decides what covers what. Outlines used more than
 * once are kept in small lambdas, because a plain cairo fill or stroke consumes the current path.
 * Border and tile options go out with the pieces meant to be stretched or repeated, and their
 * numbers depend on the coordinates drawn here.
 */
#include "GlassArt.h"

#include "AssetWriter.h"
#include "Image.h"
#include "Paint.h"
#include "Rng.h"

#include <cmath>

namespace mg::assetgen {

namespace {

// The back of the glass: a frosted, slightly blue pane with a bright rim. 9-slice.
void GlassBack(AssetWriter& out) {
    Image img(256, 256);
    cairo_t* cr = img.Cr();
    auto shape = [](cairo_t* c) { RoundedRectPath(c, 6, 6, 244, 244, 44); };
    shape(cr);
    FillVertical(cr, 6, 250, Hex(0xFFFFFF, 0.30), Hex(0xD8ECFF, 0.22), true);
    // The fill above kept its path; without this reset the rim stroke would trace the outer shape
    // too.
    cairo_new_path(cr);
    // Inner rim: bright top-left, soft bottom-right.
    RoundedRectPath(cr, 12, 12, 232, 232, 38);
    {
        // The gradient runs corner to corner, so one stroke changes brightness along the diagonal.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 256, 256);
        AddStop(g, 0, WithAlpha(WHITE, 0.75));
        AddStop(g, 0.5, WithAlpha(WHITE, 0.25));
        AddStop(g, 1, WithAlpha(WHITE, 0.5));
        cairo_set_source(cr, g);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // The context holds its own reference to the pattern, so ours must be dropped here or it
        // leaks.
        cairo_pattern_destroy(g);
    }
    // The rim stroke consumed the path, so the outer shape is built again. At width 5 this edge
    // covers 3.5 to 8.5 on the left and the rim 9.5 to 14.5, which leaves a one-pixel gap.
    shape(cr);
    SetColor(cr, Hex(0x5A6BC8, 0.55));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    SpriteOptions opt;
    // The rounded corners end at 6 + 44 = 50, so a border of 56 keeps them out of the stretched
    // middle. Raise it if the radius grows.
    opt.Border = std::array<int, 4>{56, 56, 56, 56};
    out.Sprite("glass_back", "glass", img, opt);
}

// A side wall: a tall glass pillar, stretch vertically (border top/bottom).
void GlassWall(AssetWriter& out) {
    const int w = 48, h = 256;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    auto shape = [&](cairo_t* c) { RoundedRectPath(c, 5, 4, w - 10, h - 8, 19); };
    shape(cr);
    {
        // The shading varies only with x, so vertical stretching leaves it unchanged.
        cairo_pattern_t* g = cairo_pattern_create_linear(5, 0, w - 5, 0);
        AddStop(g, 0.0, Hex(0xBFE9FF, 0.95));
        AddStop(g, 0.3, Hex(0xFFFFFF, 0.98));
        AddStop(g, 0.55, Hex(0xA8D8FF, 0.9));
        AddStop(g, 1.0, Hex(0x6FA6F0, 0.95));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
    }
    SetColor(cr, Hex(0x3C4FA8));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    // Specular streak.
    RoundedRectPath(cr, 13, 16, 6, h - 32, 3);
    SetColor(cr, WithAlpha(WHITE, 0.95));
    cairo_fill(cr);
    RoundedRectPath(cr, 26, 30, 3, h - 60, 1.5);
    SetColor(cr, WithAlpha(WHITE, 0.55));
    cairo_fill(cr);
    SpriteOptions opt;
    // Only top and bottom are fixed. The outline's corners end at 4 + 19 = 23 and the shorter
    // streak's rounding at 30 + 1.5 = 31.5, so everything that varies with y stays inside the 32
    // pixels.
    opt.Border = std::array<int, 4>{0, 32, 0, 32};
    out.Sprite("glass_wall", "glass", img, opt);
}

// The floor: a thick rounded glass bar, stretch horizontally.
void GlassFloor(AssetWriter& out) {
    const int w = 256, h = 64;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    auto shape = [&](cairo_t* c) { RoundedRectPath(c, 4, 6, w - 8, h - 12, 24); };
    // Drawn first so that the bar covers the part of the shadow beneath it.
    SoftShadow(img, shape, 0, 4, 6, Hex(0x1A1850, 0.3));
    shape(cr);
    FillVertical(cr, 6, h - 6, Hex(0xE8F7FF), Hex(0x78A8F0), true);
    SetColor(cr, Hex(0x3C4FA8));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    RoundedRectPath(cr, 20, 12, w - 40, 8, 4);
    SetColor(cr, WithAlpha(WHITE, 0.9));
    cairo_fill(cr);
    SpriteOptions opt;
    opt.Border = std::array<int, 4>{32, 0, 32, 0};
    out.Sprite("glass_floor", "glass", img, opt);
}

// Fail line: a white dashed glowing strip (tinted normal/danger by the game). Tiles horizontally.
void FailLine(AssetWriter& out) {
    const int w = 256, h = 32;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    // Dashes are 24 long on a pitch of 32, starting 4 in. The last ends at 7 * 32 + 28 = 252, so
    // the 4 pixels left at each edge join into the usual gap of 8 when the strip repeats.
    auto dashes = [&](cairo_t* c) {
        for (int i = 0; i < 8; ++i)
            RoundedRectPath(c, i * 32 + 4, 11, 24, 10, 5);
    };
    SoftShadow(img, dashes, 0, 0, 7, WithAlpha(WHITE, 0.9));
    dashes(cr);
    SetColor(cr, WHITE);
    cairo_fill(cr);
    SpriteOptions opt;
    opt.Extra = {{"tile", "horizontal"}};
    out.Sprite("fail_line", "glass", img, opt);

    // The zone behind the line: white fading downwards, stretch to the zone's size.
    Image zone(64, 128);
    cairo_rectangle(zone.Cr(), 0, 0, 64, 128);
    FillVertical(zone.Cr(), 0, 128, WithAlpha(WHITE, 0.55), WithAlpha(WHITE, 0.0));
    out.Sprite("fail_zone", "glass", zone, {});
}

// Spawn marker: a rounded downward chevron pair. Aim line: white dots, tiles vertically.
void Markers(AssetWriter& out) {
    {
        Image img(96, 96);
        cairo_t* cr = img.Cr();
        auto chevrons = [](cairo_t* c) {
            cairo_move_to(c, 26, 24);
            cairo_line_to(c, 48, 44);
            cairo_line_to(c, 70, 24);
            cairo_move_to(c, 26, 50);
            cairo_line_to(c, 48, 70);
            cairo_line_to(c, 70, 50);
        };
        // The wide dark stroke goes under the narrow white one, leaving (20 - 11) / 2 = 4.5 pixels
        // of edge on each side.
        chevrons(cr);
        SetColor(cr, Hex(0x2A2A6A, 0.35));
        cairo_set_line_width(cr, 20);
        cairo_stroke(cr);
        chevrons(cr);
        SetColor(cr, WHITE);
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
        out.Sprite("spawn_marker", "glass", img, {});
    }
    {
        Image img(16, 64);
        // Centres at 16 and 48 keep the spacing of 32 across the seam, where the next dot falls at
        // 64 + 16 = 80.
        for (int i = 0; i < 2; ++i) {
            CirclePath(img.Cr(), 8, 16 + i * 32, 5);
            SetColor(img.Cr(), WithAlpha(WHITE, 0.9));
            cairo_fill(img.Cr());
        }
        SpriteOptions opt;
        opt.Extra = {{"tile", "vertical"}};
        out.Sprite("aim_line", "glass", img, opt);
    }
    {
        // Next-sphere marker: a glowing ring with four ticks, neutral white.
        Image img(160, 160);
        cairo_t* cr = img.Cr();
        auto ring = [](cairo_t* c) { CirclePath(c, 80, 80, 62); };
        SoftGlow(img, ring, 14, 8, WithAlpha(WHITE, 0.8));
        ring(cr);
        SetColor(cr, Hex(0x2A2A6A, 0.35));
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        ring(cr);
        SetColor(cr, WHITE);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            // Ticks sit on the diagonals, from radius 70 to 54. The white ring covers 58 to 66, so
            // each tick shows 4 pixels on both sides.
            const double a = M_PI / 4 + i * M_PI / 2;
            cairo_move_to(cr, 80 + 70 * std::cos(a), 80 + 70 * std::sin(a));
            cairo_line_to(cr, 80 + 54 * std::cos(a), 80 + 54 * std::sin(a));
        }
        SetColor(cr, WHITE);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        out.Sprite("next_marker", "glass", img, {});
    }
}

// Scatters soft discs that fade to nothing at their rims. Each disc draws x, y, radius and then
// opacity from rng, so changing that order or adding a draw alters the following discs too.
void Bokeh(cairo_t* cr, Rng& rng, int w, int h, int count, Color c) {
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(w * 0.03, w * 0.12);
        CirclePath(cr, x, y, r);
        FillRadial(cr, x, y, r, WithAlpha(c, rng.Range(0.06, 0.16)), WithAlpha(c, 0.0));
    }
}

void Background(AssetWriter& out, const char* name, Color top, Color mid, Color bottom,
                std::uint64_t seed, bool rays, bool pattern) {
    const int w = 720, h = 1280;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    cairo_rectangle(cr, 0, 0, w, h);
    {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        AddStop(g, 0, top);
        AddStop(g, 0.55, mid);
        AddStop(g, 1, bottom);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    if (rays) {
        // The save and restore pair keeps the moved origin from shifting the later layers.
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, h * 0.3);
        for (int i = 0; i < 16; ++i) {
            // Each wedge spans 11.25 degrees on a pitch of 22.5, so rays and gaps are equally
            // wide. The 1600 length passes the farthest corner, about 966 away, and the glow has
            // faded out by 900.
            const double a0 = i * 2 * M_PI / 16, a1 = a0 + M_PI / 16;
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 1600 * std::cos(a0), 1600 * std::sin(a0));
            cairo_line_to(cr, 1600 * std::cos(a1), 1600 * std::sin(a1));
            cairo_close_path(cr);
        }
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 900);
        AddStop(g, 0, WithAlpha(WHITE, 0.16));
        AddStop(g, 1, WithAlpha(WHITE, 0.0));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    if (pattern) {
        // A faint diagonal grid of little plus signs: texture without noise.
        SetColor(cr, WithAlpha(WHITE, 0.10));
        cairo_set_line_width(cr, 4);
        // Odd rows start 40 further right: y = 80 gives 1 * 40, y = 160 gives 0.
        for (int y = 0; y < h + 80; y += 80)
            for (int x = (y / 80) % 2 * 40; x < w + 80; x += 80) {
                cairo_move_to(cr, x - 7, y);
                cairo_line_to(cr, x + 7, y);
                cairo_move_to(cr, x, y - 7);
                cairo_line_to(cr, x, y + 7);
            }
        // One stroke for the whole grid, so the crossing arms of a plus do not add up their
        // opacity.
        cairo_stroke(cr);
    }
    Rng rng(seed);
    Bokeh(cr, rng, w, h, 22, WHITE);
    // Gentle vignette.
    cairo_rectangle(cr, 0, 0, w, h);
    {
        // The darkening starts at radius 448, beyond the side edges at 360, and a corner at about
        // 734 gets roughly half of the 0.22 opacity.
        cairo_pattern_t* g =
            cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.35, w / 2.0, h / 2.0, h * 0.8);
        AddStop(g, 0, WithAlpha(Hex(0x1A1040), 0.0));
        AddStop(g, 1, WithAlpha(Hex(0x1A1040), 0.22));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    out.Sprite(name, "backgrounds", img, {});
}

}  // namespace

void GenerateGlass(AssetWriter& out) {
    GlassBack(out);
    GlassWall(out);
    GlassFloor(out);
    FailLine(out);
    Markers(out);
    // Each backdrop has its own seed, so their disc layouts differ yet repeat on every run.
    Background(out, "bg_game", Hex(0x7FC8FF), Hex(0xA9B8FF), Hex(0xF2B8E6), 11, false, true);
    Background(out, "bg_menu", Hex(0x5A6CFF), Hex(0x8C5CF0), Hex(0xFF8FC8), 12, true, false);
    Background(out, "bg_roadmap", Hex(0x6FE0C8), Hex(0x7CC8FF), Hex(0x9A8CFF), 13, false, true);
}

}  // namespace mg::assetgen
