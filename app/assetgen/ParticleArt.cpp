/*
 * Paints eight particle sprites with cairo and hands each one to the AssetWriter in the
 * "particles" group. Every block owns its Image, so no path, colour or transform carries over from
 * one sprite to the next. Within a block later paint lies on top, which is why glows and outlines
 * come before fills and highlights come last. A plain cairo_fill or cairo_stroke empties the path,
 * so a shape needed twice is rebuilt or kept.
 */
#include "ParticleArt.h"

#include "AssetWriter.h"
#include "Image.h"
#include "Paint.h"

#include <cmath>

namespace mg::assetgen {

void GenerateParticles(AssetWriter& out) {
    {
        Image img(64, 64);
        cairo_t* cr = img.Cr();
        cairo_pattern_t* g = cairo_pattern_create_radial(32, 32, 0, 32, 32, 31);
        AddStop(g, 0, WithAlpha(WHITE, 1));
        AddStop(g, 0.25, WithAlpha(WHITE, 0.8));
        AddStop(g, 0.6, WithAlpha(WHITE, 0.25));
        AddStop(g, 1, WithAlpha(WHITE, 0));
        CirclePath(cr, 32, 32, 31);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // cairo_set_source holds its own reference to the pattern, so this only gives up the local
        // one.
        cairo_pattern_destroy(g);
        out.Sprite("particle_glow", "particles", img, {});
    }
    {
        Image img(64, 64);
        cairo_t* cr = img.Cr();
        auto star = [](cairo_t* c) { StarPath(c, 32, 33, 24, 11, 5); };
        SoftShadow(img, star, 0, 0, 5, WithAlpha(WHITE, 0.8));
        star(cr);
        SetColor(cr, WHITE);
        cairo_set_line_width(cr, 5);
        // The line is centred on the path, so the fill that follows covers its inner half and 2.5
        // px stay visible outside. The path has to be preserved for that fill.
        cairo_stroke_preserve(cr);
        FillVertical(cr, 8, 58, WHITE, Hex(0xFFF4C8));
        out.Sprite("particle_star", "particles", img, {});
    }
    {
        // Spark: a long soft streak (point the emitter along +x).
        Image img(64, 16);
        cairo_t* cr = img.Cr();
        EllipsePath(cr, 32, 8, 30, 5);
        // Runs over the full width of the ellipse (32 - 30 to 32 + 30). The brightest point is at
        // 2 + 0.7 * 60 = 44, right of the middle, giving the streak a head and a tail.
        cairo_pattern_t* g = cairo_pattern_create_linear(2, 0, 62, 0);
        AddStop(g, 0, WithAlpha(WHITE, 0));
        AddStop(g, 0.7, WithAlpha(WHITE, 1));
        AddStop(g, 1, WithAlpha(WHITE, 0.6));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        out.Sprite("particle_spark", "particles", img, {});
    }
    {
        Image img(48, 64);
        cairo_t* cr = img.Cr();
        DropletPath(cr, 24, 33, 34, 54);
        StrokeKeep(cr, Hex(0x0F6A2A), 4);
        FillRadial(cr, 18, 36, 34, Hex(0xC8FF7A), Hex(0x3AC04A));
        EllipsePath(cr, 17, 40, 4, 7);
        SetColor(cr, WithAlpha(WHITE, 0.85));
        cairo_fill(cr);
        out.Sprite("particle_slime", "particles", img, {});
    }
    {
        Image img(32, 20);
        cairo_t* cr = img.Cr();
        RoundedRectPath(cr, 2, 3, 28, 14, 3);
        FillVertical(cr, 3, 17, WHITE, Hex(0xDADDEA));
        cairo_rectangle(cr, 4, 5, 24, 3);
        SetColor(cr, WithAlpha(WHITE, 0.9));
        cairo_fill(cr);
        out.Sprite("particle_confetti", "particles", img, {});
    }
    {
        Image img(128, 128);
        cairo_t* cr = img.Cr();
        auto ring = [](cairo_t* c) { CirclePath(c, 64, 64, 52); };
        SoftGlow(img, ring, 10, 6, WithAlpha(WHITE, 0.8));
        ring(cr);
        SetColor(cr, WHITE);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        out.Sprite("particle_ring", "particles", img, {});
    }
    {
        Image img(96, 96);
        cairo_t* cr = img.Cr();
        const double puffs[][3] = {
            {48, 52, 28}, {30, 44, 18}, {66, 40, 20}, {40, 66, 18}, {62, 66, 18}};
        for (const auto& p : puffs) {
            CirclePath(cr, p[0], p[1], p[2]);
            // The highlight sits up and left of each puff's centre: the first one (48, 52, radius
            // 28) is lit from (39.6, 43.6) with a gradient radius of 36.4.
            FillRadial(cr, p[0] - p[2] * 0.3, p[1] - p[2] * 0.3, p[2] * 1.3, WithAlpha(WHITE, 0.95),
                       WithAlpha(Hex(0xD8DCF0), 0.85));
        }
        out.Sprite("particle_puff", "particles", img, {});
    }
    {
        // Sunburst behind rewards: white rays fading out.
        Image img(512, 512);
        cairo_t* cr = img.Cr();
        cairo_translate(cr, 256, 256);
        for (int i = 0; i < 12; ++i) {
            // Each ray spans 15 degrees and starts 30 degrees after the last, so rays and gaps are
            // equally wide.
            const double a0 = i * 2 * M_PI / 12, a1 = a0 + M_PI / 12;
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 256 * std::cos(a0), 256 * std::sin(a0));
            cairo_line_to(cr, 256 * std::cos(a1), 256 * std::sin(a1));
            cairo_close_path(cr);
        }
        // One fill paints all the wedges. The fade reaches zero at 256, the distance from the
        // centre to the image edge, so no ray ends in a hard cut.
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 20, 0, 0, 256);
        AddStop(g, 0, WithAlpha(WHITE, 0.85));
        AddStop(g, 1, WithAlpha(WHITE, 0));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        out.Sprite("fx_rays", "particles", img, {});
    }
}

}  // namespace mg::assetgen
