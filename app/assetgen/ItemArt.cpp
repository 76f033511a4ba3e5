/*
 * Draws the item, arcade block, roadmap, hand and cloud sprites from vector shapes in fixed pixel
 * coordinates and hands each one to the AssetWriter. GenerateItems is the entry point: helpers
 * that take an Image paint on a canvas it made for them, while helpers that take the writer make
 * their own canvas and submit it. Most shapes are lambdas that lay a path, so the same outline can
 * serve the shadow, the stroke, the fill and sometimes a clip. Painting runs from back to front,
 * and the context's current path and colour carry over between calls, so the order of statements
 * matters.
 */
#include "ItemArt.h"

#include "AssetWriter.h"
#include "Catalogue.h"
#include "Image.h"
#include "Paint.h"
#include "Rng.h"
#include "SphereArt.h"

#include <algorithm>
#include <cmath>

namespace mg::assetgen {

namespace {

const Color GOLD_INK = Hex(0x8A3D00);

// A gold disc with a rim, an embossed star and gloss. Also used by other art.
void Coin(Image& img, double cx, double cy, double r) {
    cairo_t* cr = img.Cr();
    // The line widths and offsets below are written for a radius of 54 and scaled by k. The heap
    // in the open chest uses r = 15, so k is about 0.28 and the 5.5 outline becomes about 1.5
    // pixels.
    const double k = r / 54;
    // This darker disc sits 4 * k lower than the face drawn next, so only a crescent shows below
    // it and reads as the coin's thickness.
    CirclePath(cr, cx, cy + 4 * k, r);
    SetColor(cr, Hex(0xD9760A));
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    FillVertical(cr, cy - r, cy + r, Hex(0xFFE86A), Hex(0xFFAE1A));
    // The gradient runs from dark to light, the reverse of the face, which makes this circle look
    // sunken. The final true leaves the path in place for the stroke that follows.
    CirclePath(cr, cx, cy, r * 0.74);
    FillVertical(cr, cy - r, cy + r, Hex(0xFFB81E), Hex(0xFFE36A), true);
    SetColor(cr, WithAlpha(Hex(0xC46A00), 0.7));
    cairo_set_line_width(cr, 3 * k);
    cairo_stroke(cr);
    // The star is stroked before it is filled, so the fill hides the inner half of the line and a
    // 2 * k edge remains outside.
    StarPath(cr, cx, cy + 1 * k, r * 0.46, r * 0.22, 5);
    SetColor(cr, Hex(0xE08A0A));
    cairo_set_line_width(cr, 4 * k);
    cairo_stroke_preserve(cr);
    FillVertical(cr, cy - r * 0.46, cy + r * 0.46, Hex(0xFFF6B0), Hex(0xFFC93A));
    // One outline has to cover both discs, so it is centred halfway between them. At r = 54 the
    // discs span cy - 54 to cy + 58, and the 5.5 line covers cy - 56.25 to cy - 50.75 at the top
    // and cy + 54.75 to cy + 60.25 at the bottom.
    CirclePath(cr, cx, cy + 2 * k, r + 1.5 * k);
    SetColor(cr, GOLD_INK);
    cairo_set_line_width(cr, 5.5 * k);
    cairo_stroke(cr);
    // cairo_arc joins a line from the current point if there is one, so the highlight must start
    // from an empty path.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.87, M_PI * 1.1, M_PI * 1.4);
    SetColor(cr, WithAlpha(WHITE, 0.9));
    cairo_set_line_width(cr, 5 * k);
    cairo_stroke(cr);
}

// A rounded 5-point star: filled, then stroked in the same colour with a round join.
void GoldStar(Image& img, double cx, double cy, double r, bool filled) {
    cairo_t* cr = img.Cr();
    // The inner radius is half the outer one, which gives a plump star. Both variants use this
    // path, so the full and the empty star line up when they are given the same centre and radius.
    auto shape = [&](cairo_t* c) { StarPath(c, cx, cy, r, r * 0.5, 5); };
    SoftShadow(img, shape, 0, r * 0.08, r * 0.08, Hex(0x1A1040, 0.35));
    shape(cr);
    SetColor(cr, filled ? GOLD_INK : Hex(0x2E2A5E));
    // Lines go from widest to narrowest along one path. At r = 54 this one reaches 8.1 pixels
    // outside the star and the next 4.3, which leaves a dark border of about 3.8. The round joins
    // from the Image constructor soften the tips.
    cairo_set_line_width(cr, r * 0.3);
    cairo_stroke_preserve(cr);
    if (filled) {
        SetColor(cr, Hex(0xFFB41E));
        cairo_set_line_width(cr, r * 0.16);
        cairo_stroke_preserve(cr);
        // The fill comes last and ends the path, so it covers the inner half of both strokes and
        // the shine below can start a new one.
        FillVertical(cr, cy - r, cy + r, Hex(0xFFF08A), Hex(0xFFB41E));
        // Facet shine.
        StarPath(cr, cx - r * 0.04, cy - r * 0.06, r * 0.58, r * 0.28, 5);
        SetColor(cr, WithAlpha(WHITE, 0.35));
        cairo_fill(cr);
        EllipsePath(cr, cx - r * 0.22, cy - r * 0.3, r * 0.13, r * 0.08);
        SetColor(cr, WithAlpha(WHITE, 0.95));
        cairo_fill(cr);
    } else {
        SetColor(cr, Hex(0x5A5A90));
        cairo_set_line_width(cr, r * 0.16);
        cairo_stroke_preserve(cr);
        FillVertical(cr, cy - r, cy + r, Hex(0x4A4A80), Hex(0x6A6AA6));
    }
}

void Bomb(Image& img) {
    cairo_t* cr = img.Cr();
    // The body is drawn after the fuse cap, so it hides the cap's lower edge and the cap seems to
    // sit behind it.
    auto body = [](cairo_t* c) { CirclePath(c, 60, 74, 42); };
    SoftShadow(img, body, 0, 5, 5, Hex(0x1A1040, 0.35));
    // Fuse cap.
    RoundedRectPath(cr, 70, 22, 26, 22, 6);
    StrokeKeep(cr, Hex(0x10102A), 5);
    FillVertical(cr, 22, 44, Hex(0x9AA0C8), Hex(0x5A6090));
    body(cr);
    StrokeKeep(cr, Hex(0x10102A), 6);
    // The light centre (46, 58) lies up and to the left of the body's centre (60, 74), on the same
    // side as the arc highlight.
    FillRadial(cr, 46, 58, 58, Hex(0x6A6E9A), Hex(0x23254A));
    cairo_new_path(cr);
    cairo_arc(cr, 60, 74, 32, M_PI * 1.1, M_PI * 1.45);
    SetColor(cr, WithAlpha(WHITE, 0.8));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    CirclePath(cr, 40, 78, 4);
    SetColor(cr, WithAlpha(WHITE, 0.5));
    cairo_fill(cr);
    // Fuse and spark.
    cairo_move_to(cr, 84, 24);
    cairo_curve_to(cr, 90, 10, 100, 12, 104, 18);
    SetColor(cr, Hex(0x6A4A2A));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // With no offset and a bright colour, SoftShadow serves as a glow around the spark.
    auto spark = [](cairo_t* c) { StarPath(c, 106, 16, 17, 7, 8, 0.2); };
    SoftShadow(img, spark, 0, 0, 6, Hex(0xFFD23A, 0.9));
    spark(cr);
    SetColor(cr, Hex(0xFF7A1A));
    cairo_fill(cr);
    // A smaller, paler star over the first leaves an orange rim and makes the centre look hottest.
    StarPath(cr, 106, 16, 10, 4, 8, 0.5);
    SetColor(cr, Hex(0xFFF4A0));
    cairo_fill(cr);
}

void UpgradeArrow(Image& img) {
    cairo_t* cr = img.Cr();
    // The tip is at (64, 12), the head is 88 wide and the shaft 36, all symmetric about x = 64.
    // The gloss polygon below repeats several of these points, so a change here needs the same
    // change there.
    auto arrow = [](cairo_t* c) {
        cairo_move_to(c, 64, 12);
        cairo_line_to(c, 108, 58);
        cairo_line_to(c, 82, 58);
        cairo_line_to(c, 82, 108);
        cairo_line_to(c, 46, 108);
        cairo_line_to(c, 46, 58);
        cairo_line_to(c, 20, 58);
        cairo_close_path(c);
    };
    SoftShadow(img, arrow, 0, 5, 5, Hex(0x1A1040, 0.35));
    arrow(cr);
    StrokeKeep(cr, Hex(0x145A12), 8);
    FillVertical(cr, 12, 108, Hex(0xB6FF5A), Hex(0x2FB02A));
    // Gloss on the left half.
    cairo_save(cr);
    // cairo_clip uses up the path, so the gloss polygon starts fresh and cannot spill over the
    // outline.
    arrow(cr);
    cairo_clip(cr);
    cairo_move_to(cr, 64, 12);
    cairo_line_to(cr, 20, 58);
    cairo_line_to(cr, 46, 58);
    cairo_line_to(cr, 46, 108);
    cairo_line_to(cr, 60, 108);
    cairo_line_to(cr, 60, 40);
    cairo_close_path(cr);
    SetColor(cr, WithAlpha(WHITE, 0.35));
    cairo_fill(cr);
    // The clip must end here: the sparkles lie beside the shaft, which spans x 46 to 82, and would
    // be cut away.
    cairo_restore(cr);
    SparklePath(cr, 104, 92, 13);
    SetColor(cr, Hex(0xFFF6A0));
    cairo_fill(cr);
    SparklePath(cr, 24, 88, 8);
    // Uses the colour set for the first sparkle, since filling clears the path but keeps the
    // source.
    cairo_fill(cr);
}

void RerollArrows(Image& img) {
    cairo_t* cr = img.Cr();
    // Two arcs of a circle of radius 36, half a turn apart, with gaps left for the arrow heads.
    // cairo_new_sub_path keeps Cairo from joining the end of one arc to the start of the other.
    // Angles grow clockwise on screen because y points down.
    auto arcs = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 64, 64, 36, M_PI * 1.05, M_PI * 1.78);
        cairo_new_sub_path(c);
        cairo_arc(c, 64, 64, 36, M_PI * 0.05, M_PI * 0.78);
    };
    auto heads = [](cairo_t* c) {
        for (int i = 0; i < 2; ++i) {
            // Each head sits where an arc ends: 1.78 pi for the first, and 2.78 pi, the same
            // direction as 0.78 pi, for the second. Changing the arc ends means changing this
            // angle too.
            const double a = M_PI * 1.78 + i * M_PI;
            const double x = 64 + 36 * std::cos(a), y = 64 + 36 * std::sin(a);
            const double tx = -std::sin(a), ty = std::cos(a);  // tangent (direction of travel)
            const double nx = std::cos(a), ny = std::sin(a);
            // The tip lies 24 pixels ahead along the tangent, and the base is 40 wide and starts 2
            // pixels back so that it overlaps the arc. For i = 0 the arc ends near (91.7, 41.1)
            // and the tip lands near (107.0, 59.5).
            cairo_move_to(c, x + tx * 24, y + ty * 24);
            cairo_line_to(c, x + nx * 20 - tx * 2, y + ny * 20 - ty * 2);
            cairo_line_to(c, x - nx * 20 - tx * 2, y - ny * 20 - ty * 2);
            cairo_close_path(c);
        }
    };
    const Color ink = Hex(0x0F3A8A);
    // The arcs are open lines that need a stroke while the heads need a fill, so the silhouette
    // cannot be a single path. The colour is whatever the caller set on the context.
    auto all = [&](cairo_t* c) {
        arcs(c);
        cairo_set_line_width(c, 20);
        cairo_stroke(c);
        heads(c);
        cairo_fill(c);
    };
    {
        // The shadow is drawn on its own transparent canvas because Blur changes a whole image.
        // Done on img, it would smear anything already there. The canvas is released at the end of
        // the block.
        Image tmp(img.Width(), img.Height());
        // Only the temporary context is shifted, which drops the shadow 5 pixels; it is then
        // painted back at (0, 0).
        cairo_translate(tmp.Cr(), 0, 5);
        SetColor(tmp.Cr(), Hex(0x1A1040, 0.35));
        cairo_set_line_cap(tmp.Cr(), CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(tmp.Cr(), CAIRO_LINE_JOIN_ROUND);
        all(tmp.Cr());
        tmp.Blur(5);
        cairo_set_source_surface(cr, tmp.Surface(), 0, 0);
        cairo_paint(cr);
    }
    arcs(cr);
    SetColor(cr, ink);
    // The ink goes under the 19 pixel blue line, so (30 - 19) / 2 = 5.5 pixels of outline show on
    // each side. Its inner edge is at radius 36 - 15 = 21, which leaves a gap around the sphere of
    // radius 17 drawn last.
    cairo_set_line_width(cr, 30);
    cairo_stroke(cr);
    heads(cr);
    StrokeKeep(cr, ink, 10);
    cairo_fill(cr);
    // One gradient in canvas coordinates colours both arcs and heads, so no seam shows where they
    // meet.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 20, 0, 108);
    AddStop(g, 0, Hex(0x8FE6FF));
    AddStop(g, 1, Hex(0x2F86FF));
    arcs(cr);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 19);
    cairo_stroke(cr);
    heads(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // This drops only the local reference; the context keeps its own for as long as the gradient
    // is its source.
    cairo_pattern_destroy(g);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 64, 64, 36, M_PI * 1.15, M_PI * 1.45);
    SetColor(cr, WithAlpha(WHITE, 0.75));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // A little sphere in the middle: what gets rerolled.
    DrawSphere(img, 2, 1, 64, 64, 17);
}

void SlimeBlob(Image& img) {
    cairo_t* cr = img.Cr();
    // The first two curves form the dome, and the rest run back from right to left as drips along
    // the bottom. The last curve must end at (16, 100), where the path began, to avoid a straight
    // closing edge.
    auto blob = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 16, 100);
        cairo_curve_to(c, 8, 70, 24, 24, 64, 22);
        cairo_curve_to(c, 104, 24, 120, 70, 112, 100);
        cairo_curve_to(c, 110, 110, 100, 112, 96, 104);
        cairo_curve_to(c, 92, 116, 80, 118, 76, 106);
        cairo_curve_to(c, 70, 112, 58, 112, 54, 104);
        cairo_curve_to(c, 48, 116, 30, 116, 28, 104);
        cairo_curve_to(c, 24, 110, 18, 108, 16, 100);
        cairo_close_path(c);
    };
    SoftShadow(img, blob, 0, 5, 5, Hex(0x1A1040, 0.35));
    blob(cr);
    StrokeKeep(cr, Hex(0x0F5A2A), 7);
    FillRadial(cr, 50, 46, 80, Hex(0xC8FF7A), Hex(0x35C04A));
    EllipsePath(cr, 42, 40, 14, 8);
    SetColor(cr, WithAlpha(WHITE, 0.8));
    cairo_fill(cr);
    CirclePath(cr, 30, 56, 4);
    cairo_fill(cr);
    // Bubbles inside.
    CirclePath(cr, 92, 78, 6);
    // Both bubbles share one path and are painted by a single fill.
    CirclePath(cr, 82, 92, 3.5);
    SetColor(cr, WithAlpha(WHITE, 0.35));
    cairo_fill(cr);
    // Face.
    for (int side = -1; side <= 1; side += 2) {
        // side takes the values -1 and 1, which puts the eyes at x = 48 and x = 80.
        EllipsePath(cr, 64 + side * 16, 64, 7, 9.5);
        SetColor(cr, Hex(0x12331A));
        cairo_fill(cr);
        // The shift of -2 is not multiplied by side, so both glints sit on the left, as if lit
        // from the same direction.
        CirclePath(cr, 64 + side * 16 - 2, 60, 3);
        SetColor(cr, WHITE);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 54, 80);
    cairo_curve_to(cr, 58, 88, 70, 88, 74, 80);
    SetColor(cr, Hex(0x12331A));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
}

void Gift(Image& img) {
    cairo_t* cr = img.Cr();
    const Color ink = Hex(0x6A0A2A);
    // The lid drawn later spans x 14 to 114 against 22 to 106 here, so it overhangs by 8 on each
    // side and covers the top edge of the box.
    auto box = [](cairo_t* c) { RoundedRectPath(c, 22, 56, 84, 60, 8); };
    SoftShadow(img, box, 0, 5, 5, Hex(0x1A1040, 0.35));
    box(cr);
    StrokeKeep(cr, ink, 6);
    FillVertical(cr, 56, 116, Hex(0xFF6A8A), Hex(0xE02A5A));
    // Lid.
    RoundedRectPath(cr, 14, 40, 100, 24, 8);
    StrokeKeep(cr, ink, 6);
    FillVertical(cr, 40, 64, Hex(0xFF8AA6), Hex(0xFF4A74));
    // Ribbon.
    cairo_rectangle(cr, 56, 40, 16, 76);
    // The ribbon runs through lid and box from y 40 to 116 in one piece, so it has to be painted
    // after both. The path is kept for the thin edge line.
    FillVertical(cr, 40, 116, Hex(0xFFF08A), Hex(0xFFB41E), true);
    SetColor(cr, WithAlpha(GOLD_INK, 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Bow loops.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 64, 40);
        // Mirrored by side: the right loop returns to the lid at (94, 40) and the left one at (34,
        // 40). The knot painted afterwards hides the point where they meet.
        cairo_curve_to(cr, 64 + side * 16, 10, 64 + side * 46, 18, 64 + side * 30, 40);
        cairo_close_path(cr);
        StrokeKeep(cr, GOLD_INK, 5);
        FillVertical(cr, 12, 40, Hex(0xFFF08A), Hex(0xFFB41E));
    }
    CirclePath(cr, 64, 38, 8);
    StrokeKeep(cr, GOLD_INK, 4);
    SetColor(cr, Hex(0xFFD23A));
    cairo_fill(cr);
    RoundedRectPath(cr, 28, 62, 22, 8, 4);
    SetColor(cr, WithAlpha(WHITE, 0.6));
    cairo_fill(cr);
}

void CrownItem(Image& img) {
    cairo_t* cr = img.Cr();
    // The three upper peaks are repeated in tips below, where the gems are placed, so the two
    // lists must be changed together.
    auto shape = [](cairo_t* c) {
        cairo_move_to(c, 22, 96);
        cairo_line_to(c, 12, 38);
        cairo_line_to(c, 42, 62);
        cairo_line_to(c, 64, 24);
        cairo_line_to(c, 86, 62);
        cairo_line_to(c, 116, 38);
        cairo_line_to(c, 106, 96);
        cairo_close_path(c);
    };
    SoftShadow(img, shape, 0, 5, 5, Hex(0x1A1040, 0.35));
    shape(cr);
    StrokeKeep(cr, GOLD_INK, 8);
    FillVertical(cr, 24, 96, Hex(0xFFF08A), Hex(0xFFA81A));
    // The band spans y 86 to 106 and covers the straight lower edge of the crown at y 96.
    RoundedRectPath(cr, 20, 86, 88, 20, 6);
    StrokeKeep(cr, GOLD_INK, 6);
    FillVertical(cr, 86, 106, Hex(0xFFC93A), Hex(0xE8890A));
    const double tips[3][2] = {{12, 38}, {64, 24}, {116, 38}};
    const Color gems[3] = {Hex(0x4FC3FF), Hex(0xFF4F7A), Hex(0x6CE06C)};
    for (int i = 0; i < 3; ++i) {
        CirclePath(cr, tips[i][0], tips[i][1], 9);
        StrokeKeep(cr, GOLD_INK, 4);
        // The light centre is moved 3 pixels up and left of the gem, and the paler shade fades out
        // to the gem's own colour.
        FillRadial(cr, tips[i][0] - 3, tips[i][1] - 3, 10, Lighten(gems[i], 0.6), gems[i]);
    }
    CirclePath(cr, 64, 72, 9);
    StrokeKeep(cr, GOLD_INK, 4);
    FillRadial(cr, 61, 69, 10, Hex(0xFFB0C8), Hex(0xFF3F6A));
    cairo_move_to(cr, 22, 80);
    cairo_line_to(cr, 17, 50);
    SetColor(cr, WithAlpha(WHITE, 0.8));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void Trophy(Image& img) {
    cairo_t* cr = img.Cr();
    auto cup = [](cairo_t* c) {
        cairo_move_to(c, 30, 16);
        cairo_line_to(c, 98, 16);
        cairo_curve_to(c, 98, 60, 84, 76, 64, 78);
        cairo_curve_to(c, 44, 76, 30, 60, 30, 16);
        cairo_close_path(c);
    };
    // Handles.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_sub_path(cr);
        // The handles are full rings centred at x = 26 and x = 102. They are painted first so that
        // the cup and its shadow cover their inner parts.
        cairo_arc(cr, 64 + side * 38, 38, 14, 0, 2 * M_PI);
        SetColor(cr, GOLD_INK);
        cairo_set_line_width(cr, 14);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0xFFC93A));
        // A 6 pixel gold line over the 14 pixel ink line leaves 4 pixels of ink on each side.
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    SoftShadow(img, cup, 0, 5, 5, Hex(0x1A1040, 0.35));
    cup(cr);
    StrokeKeep(cr, GOLD_INK, 7);
    FillVertical(cr, 16, 78, Hex(0xFFF08A), Hex(0xFFA81A));
    // The stem spans y 74 to 94, so it overlaps the bottom of the cup at 78, and its own lower end
    // is hidden by the base that starts at 92.
    RoundedRectPath(cr, 56, 74, 16, 20, 3);
    StrokeKeep(cr, GOLD_INK, 5);
    SetColor(cr, Hex(0xFFB41E));
    cairo_fill(cr);
    RoundedRectPath(cr, 34, 92, 60, 22, 7);
    StrokeKeep(cr, GOLD_INK, 6);
    FillVertical(cr, 92, 114, Hex(0xB0784A), Hex(0x7A4A2A));
    RoundedRectPath(cr, 48, 98, 32, 9, 3);
    SetColor(cr, Hex(0xFFD23A));
    cairo_fill(cr);
    StarPath(cr, 64, 42, 15, 7, 5);
    SetColor(cr, WithAlpha(WHITE, 0.85));
    cairo_fill(cr);
    cairo_move_to(cr, 40, 24);
    cairo_curve_to(cr, 40, 44, 44, 56, 50, 62);
    SetColor(cr, WithAlpha(WHITE, 0.7));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void Padlock(Image& img) {
    cairo_t* cr = img.Cr();
    cairo_new_sub_path(cr);
    // The arc runs over the top from (40, 50) to (88, 50) and the right leg continues it, while
    // the left leg is a separate line. Both legs stop at y 62, below the body's top edge at 58, so
    // the body painted later hides their ends.
    cairo_arc(cr, 64, 50, 24, M_PI, 2 * M_PI);
    cairo_line_to(cr, 88, 62);
    cairo_move_to(cr, 40, 62);
    cairo_line_to(cr, 40, 50);
    SetColor(cr, Hex(0x2E3358));
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    // The stroke cleared the path, so the shackle is laid again for the lighter core. A width of 8
    // over 18 leaves a 5 pixel dark edge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 64, 50, 24, M_PI, 2 * M_PI);
    cairo_line_to(cr, 88, 62);
    cairo_move_to(cr, 40, 62);
    cairo_line_to(cr, 40, 50);
    SetColor(cr, Hex(0xB9C2E0));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    auto body = [](cairo_t* c) { RoundedRectPath(c, 26, 58, 76, 56, 14); };
    SoftShadow(img, body, 0, 5, 5, Hex(0x1A1040, 0.35));
    body(cr);
    StrokeKeep(cr, GOLD_INK, 7);
    FillVertical(cr, 58, 114, Hex(0xFFE36A), Hex(0xFFA41E));
    CirclePath(cr, 64, 80, 8);
    SetColor(cr, Hex(0x6A3000));
    cairo_fill(cr);
    // The slot overlaps the round hole and takes the same colour, so together they form a keyhole.
    RoundedRectPath(cr, 60, 82, 8, 18, 3);
    cairo_fill(cr);
    RoundedRectPath(cr, 34, 64, 30, 8, 4);
    SetColor(cr, WithAlpha(WHITE, 0.6));
    cairo_fill(cr);
}

// Chest, 192x160. open = lid up with a glow of coins.
void Chest(Image& img, bool open) {
    cairo_t* cr = img.Cr();
    const Color ink = Hex(0x4A2410);
    auto base = [](cairo_t* c) { RoundedRectPath(c, 22, 72, 148, 78, 12); };
    // Layering makes the open state work: glow, lid and coins are painted before the base, so the
    // front of the chest hides the lower part of the heap. The closed lid is painted after the
    // base instead.
    SoftShadow(img, base, 0, 6, 6, Hex(0x1A1040, 0.4));
    if (open) {
        auto glow = [](cairo_t* c) { EllipsePath(c, 96, 70, 70, 34); };
        SoftShadow(img, glow, 0, 0, 14, Hex(0xFFE86A, 0.9));
        // Lid tipped back.
        RoundedRectPath(cr, 28, 6, 136, 44, 14);
        StrokeKeep(cr, ink, 7);
        FillVertical(cr, 6, 50, Hex(0x8A4A22), Hex(0xB8683A));
        cairo_rectangle(cr, 88, 6, 16, 44);
        StrokeKeep(cr, GOLD_INK, 4);
        FillVertical(cr, 6, 50, Hex(0xFFB41E), Hex(0xFFE36A));
        // Coins heap.
        for (int i = 0; i < 5; ++i) {
            // The coins step 20 pixels apart and every second one is raised by 8: (56, 70), (76,
            // 62), (96, 70) and so on. With radius 15 they reach below the base's top edge at y
            // 72.
            const double x = 56 + i * 20, y = 70 - (i % 2) * 8;
            Coin(img, x, y, 15);
        }
    }
    base(cr);
    StrokeKeep(cr, ink, 7);
    FillVertical(cr, 72, 150, Hex(0xC87A44), Hex(0x8A4A22));
    // Planks.
    for (int i = 1; i < 3; ++i) {
        // The lines fall at y 98 and 124, which divides the 78 pixel high base into three equal
        // planks.
        cairo_move_to(cr, 26, 72 + i * 26);
        cairo_line_to(cr, 166, 72 + i * 26);
    }
    SetColor(cr, WithAlpha(ink, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (!open) {
        auto lid = [](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, 16, 84);
            // The lid is 8 wider than the base in total at each end's overhang of 6, and its
            // bottom at y 84 covers the base's upper edge.
            cairo_line_to(c, 16, 56);
            cairo_curve_to(c, 16, 18, 176, 18, 176, 56);
            cairo_line_to(c, 176, 84);
            cairo_close_path(c);
        };
        lid(cr);
        StrokeKeep(cr, ink, 7);
        FillVertical(cr, 24, 84, Hex(0xE0955A), Hex(0xA85A2A));
        GlossBand(cr, lid, 30, 30, 132, 18, 9, 0.35);
        // Gold trims.
        RoundedRectPath(cr, 12, 76, 168, 14, 5);
        StrokeKeep(cr, GOLD_INK, 4);
        FillVertical(cr, 76, 90, Hex(0xFFE36A), Hex(0xFFA41E));
    }
    for (int side = -1; side <= 1; side += 2) {
        // The straps start at x = 31 and x = 147. Open, they cover only the base, from 72 to 150;
        // closed, they run from 36 over the lid, and 36 + 114 again ends at 150.
        cairo_rectangle(cr, 96 + side * 58 - 7, open ? 72 : 36, 14, open ? 78 : 114);
        StrokeKeep(cr, GOLD_INK, 4);
        // The gradient has the same span in both states, so the straps keep the same shading on
        // the base whether the chest is open or closed.
        FillVertical(cr, 36, 150, Hex(0xFFE36A), Hex(0xFFA41E));
    }
    // Lock plate.
    RoundedRectPath(cr, 80, open ? 80 : 70, 32, 36, 8);
    StrokeKeep(cr, GOLD_INK, 5);
    FillVertical(cr, 70, 106, Hex(0xFFF08A), Hex(0xFFB41E));
    // The keyhole stays 16 below the plate's top: 96 for a plate at 80, and 86 for one at 70. Both
    // conditions must shift together.
    CirclePath(cr, 96, open ? 96 : 86, 5);
    SetColor(cr, Hex(0x5A2A00));
    cairo_fill(cr);
}

void ChestGlass(AssetWriter& out) {
    Image img(224, 200);
    cairo_t* cr = img.Cr();
    auto dome = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 10, 190);
        cairo_line_to(c, 10, 80);
        cairo_curve_to(c, 10, 10, 214, 10, 214, 80);
        cairo_line_to(c, 214, 190);
        cairo_close_path(c);
    };
    dome(cr);
    // The fill is partly transparent, so what lies behind the dome stays visible. The path is kept
    // for the outline.
    FillVertical(cr, 10, 190, Hex(0xDDF4FF, 0.35), Hex(0xA8D8FF, 0.25), true);
    SetColor(cr, Hex(0x3C4FA8, 0.8));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, 32, 170);
    cairo_line_to(cr, 32, 84);
    cairo_curve_to(cr, 32, 56, 48, 40, 70, 32);
    SetColor(cr, WithAlpha(WHITE, 0.85));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_move_to(cr, 52, 150);
    cairo_line_to(cr, 52, 100);
    SetColor(cr, WithAlpha(WHITE, 0.5));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    out.Sprite("chest_glass", "items", img, {});
}

// Arcade block: near-white bevelled brick, tinted by the game (multiply). 9-slice friendly.
void Block(AssetWriter& out) {
    Image img(128, 128);
    cairo_t* cr = img.Cr();
    auto shape = [](cairo_t* c) { RoundedRectPath(c, 6, 6, 116, 116, 22); };
    shape(cr);
    // The colours stay close to white because a multiply tint can only darken them; the grey
    // shading survives as darker tones of the tint.
    FillVertical(cr, 6, 122, Hex(0xFFFFFF), Hex(0xD6D9E8), true);
    SetColor(cr, Hex(0x5A5F80));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Raised centre face with bevel.
    RoundedRectPath(cr, 18, 16, 92, 88, 14);
    FillVertical(cr, 16, 104, Hex(0xFFFFFF), Hex(0xEEF0F8), true);
    SetColor(cr, WithAlpha(Hex(0xA7ABC8), 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Bottom lip shade.
    cairo_save(cr);
    // The shade strip is a plain rectangle, so it is clipped to the block's rounded corners. The
    // restore ends the clip before the gloss is painted.
    shape(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 6, 108, 116, 14);
    SetColor(cr, WithAlpha(Hex(0x7A7FA0), 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    RoundedRectPath(cr, 24, 20, 44, 10, 5);
    SetColor(cr, WithAlpha(WHITE, 1));
    cairo_fill(cr);
    CirclePath(cr, 78, 25, 4);
    cairo_fill(cr);
    SpriteOptions o;
    // The outer corners end 6 + 22 = 28 pixels in from the edge, so a border of 32 holds each one
    // whole and stretching does not distort it.
    o.Border = std::array<int, 4>{32, 32, 32, 32};
    o.Extra = {{"tint", "multiply"}};
    out.Sprite("block", "arcade", img, o);
}

// Crack overlays: dark jagged lines with a light edge, more and longer each stage.
void Cracks(AssetWriter& out) {
    for (int stage = 1; stage <= 3; ++stage) {
        Image img(128, 128);
        cairo_t* cr = img.Cr();
        // Each stage has its own seed, so its lines are drawn afresh and do not extend those of
        // the stage before.
        Rng rng(0xC4AC + static_cast<std::uint64_t>(stage));
        const double starts[3][2] = {{40, 34}, {92, 80}, {58, 96}};
        // Stage n uses the first n start points, with three arms each and n + 2 steps per arm.
        // That makes 9, 24 and 45 segments for stages 1, 2 and 3.
        for (int c = 0; c < stage; ++c) {
            double x = starts[c][0], y = starts[c][1];
            const int arms = 3;
            for (int a = 0; a < arms; ++a) {
                // Arms start a third of a turn apart, with up to 0.5 radians of jitter so they do
                // not look regular.
                double ang = a * 2 * M_PI / arms + rng.Range(-0.5, 0.5);
                double px = x, py = y;
                cairo_move_to(cr, px, py);
                const int steps = 2 + stage;
                for (int s = 0; s < steps; ++s) {
                    // The turn adds to the running angle, so an arm wanders instead of zigzagging
                    // around one direction.
                    ang += rng.Range(-0.7, 0.7);
                    const double len = rng.Range(7, 13);
                    // The clamp keeps the points within 14 to 114, inside the block's outline. An
                    // arm that reaches the limit slides along it.
                    px = std::clamp(px + len * std::cos(ang), 14.0, 114.0);
                    py = std::clamp(py + len * std::sin(ang), 14.0, 114.0);
                    cairo_line_to(cr, px, py);
                }
            }
        }
        // Stroking clears the path, and it is needed twice, so a copy is taken. The copy belongs
        // to this code and has to be freed after use.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_save(cr);
        // The saved coordinates are replayed in the shifted space, which puts the light edge
        // slightly down and to the right of the dark line.
        cairo_translate(cr, 1.5, 2);
        // Copying did not clear the original path; left in place, it would be stroked in white
        // too.
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        SetColor(cr, WithAlpha(WHITE, 0.8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        SetColor(cr, Hex(0x2A2040, 0.85));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_path_destroy(path);
        out.Sprite("block_crack_" + std::to_string(stage), "arcade", img, {});
    }
}

void RoadmapNode(AssetWriter& out, const char* name, Color base, int kind) {
    Image img(144, 152);
    cairo_t* cr = img.Cr();
    // The glow for kind 1 has to come first so that the stone covers its middle and only the halo
    // shows.
    if (kind == 1) {
        auto ring = [](cairo_t* c) { CirclePath(c, 72, 70, 62); };
        SoftGlow(img, ring, 10, 8, Hex(0xFFF2A0, 0.9));
    }
    // A raised round stone with a lip, like the round buttons.
    const Color ink = Ink(base);
    CirclePath(cr, 72, 80, 56);
    SetColor(cr, Mix(base, ink, 0.5));
    cairo_fill(cr);
    CirclePath(cr, 72, 70, 56);
    FillVertical(cr, 14, 126, Lit(base, 0.45), base);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 72, 70, 44, M_PI * 1.1, M_PI * 1.45);
    SetColor(cr, WithAlpha(WHITE, 0.75));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 70);
    // Traces both discs as one outline: over the top of the upper circle to (128, 70), down to
    // (128, 80), around the bottom of the lower circle to (16, 80), then closed back to (16, 70).
    // No line crosses the stone between face and lip.
    cairo_arc(cr, 72, 70, 56, M_PI, 2 * M_PI);
    cairo_line_to(cr, 128, 80);
    cairo_arc(cr, 72, 80, 56, 0, M_PI);
    cairo_close_path(cr);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Kind 1 matches none of these branches, as the glow is its only mark.
    if (kind == 0) {
        // Done: a check mark badge at the lower right.
        CirclePath(cr, 112, 114, 20);
        StrokeKeep(cr, Hex(0x145A12), 5);
        SetColor(cr, Hex(0x5CCF3A));
        cairo_fill(cr);
        cairo_move_to(cr, 102, 114);
        cairo_line_to(cr, 110, 122);
        cairo_line_to(cr, 123, 106);
        SetColor(cr, WHITE);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    } else if (kind == 2) {
        // Locked: a small padlock in the middle.
        cairo_new_sub_path(cr);
        // Built like the large padlock: the shackle is stroked first, and the body from y 64
        // covers its ends at 68.
        cairo_arc(cr, 72, 60, 14, M_PI, 2 * M_PI);
        cairo_line_to(cr, 86, 68);
        cairo_move_to(cr, 58, 68);
        cairo_line_to(cr, 58, 60);
        SetColor(cr, Hex(0x3A3F66));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        RoundedRectPath(cr, 50, 64, 44, 34, 8);
        StrokeKeep(cr, Hex(0x3A3F66), 5);
        SetColor(cr, Hex(0xE8ECFA));
        cairo_fill(cr);
        CirclePath(cr, 72, 80, 5);
        SetColor(cr, Hex(0x3A3F66));
        cairo_fill(cr);
    } else if (kind == 3) {
        // Boss: two horns on top of the stone.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 72 + side * 26, 22);
            // side mirrors the horns around x = 72. The right one starts at (98, 22), peaks at
            // (128, 4) and comes back to (114, 34), and the closing line lies on the stone.
            cairo_curve_to(cr, 72 + side * 34, 4, 72 + side * 50, 2, 72 + side * 56, 4);
            cairo_curve_to(cr, 72 + side * 50, 14, 72 + side * 46, 24, 72 + side * 42, 34);
            cairo_close_path(cr);
            StrokeKeep(cr, Hex(0x3A1A1A), 5);
            FillVertical(cr, 2, 34, Hex(0xFFFFFF), Hex(0xE8D8C8));
        }
    }
    SpriteOptions o;
    o.Pivot = std::array<double, 2>{72, 76};
    // The label point is the centre of the raised face, 6 pixels above the pivot.
    o.Extra = {{"label_center", {72, 70}}};
    out.Sprite(name, "roadmap", img, o);
}

void RoadmapDot(AssetWriter& out) {
    Image img(40, 40);
    cairo_t* cr = img.Cr();
    // A plain disc set 3 pixels lower serves as the shadow, without a blur.
    CirclePath(cr, 20, 22, 13);
    SetColor(cr, Hex(0x2C2466, 0.35));
    cairo_fill(cr);
    CirclePath(cr, 20, 19, 13);
    StrokeKeep(cr, Hex(0xFFFFFF), 4);
    SetColor(cr, Hex(0xFFF6E0));
    cairo_fill(cr);
    out.Sprite("roadmap_dot", "roadmap", img, {});
}

void Hand(AssetWriter& out) {
    // A pointing hand for the tutorial; the fingertip is the pivot.
    Image img(128, 160);
    cairo_t* cr = img.Cr();
    auto hand = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 44, 20);
        // With its ends at y 20 and control points at y 8, this curve peaks at 0.25 * 20 + 0.75 *
        // 8 = 11, at x = 54. The pivot (54, 12) below depends on it, so moving the fingertip means
        // moving the pivot.
        cairo_curve_to(c, 44, 8, 64, 8, 64, 20);
        cairo_line_to(c, 64, 64);
        cairo_curve_to(c, 66, 56, 82, 56, 82, 66);
        cairo_curve_to(c, 84, 58, 100, 58, 100, 70);
        cairo_curve_to(c, 102, 64, 116, 64, 116, 76);
        cairo_line_to(c, 116, 110);
        cairo_curve_to(c, 116, 136, 100, 150, 76, 150);
        cairo_curve_to(c, 52, 150, 40, 136, 30, 120);
        cairo_line_to(c, 12, 92);
        cairo_curve_to(c, 6, 82, 18, 72, 28, 80);
        cairo_line_to(c, 44, 96);
        cairo_close_path(c);
    };
    SoftShadow(img, hand, 3, 6, 5, Hex(0x1A1040, 0.35));
    hand(cr);
    StrokeKeep(cr, UI_INK, 6);
    FillVertical(cr, 10, 150, WHITE, Hex(0xE4E2F8));
    // The creases start at the notches where the finger curves meet, (64, 64), (82, 66) and (100,
    // 70), and must follow them if the outline changes.
    cairo_move_to(cr, 64, 64);
    cairo_line_to(cr, 64, 80);
    cairo_move_to(cr, 82, 66);
    cairo_line_to(cr, 82, 82);
    cairo_move_to(cr, 100, 70);
    cairo_line_to(cr, 100, 84);
    SetColor(cr, WithAlpha(UI_INK, 0.5));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    SpriteOptions o;
    o.Pivot = std::array<double, 2>{54, 12};
    out.Sprite("tutorial_hand", "ui", img, o);
}

void Cloud(AssetWriter& out) {
    // The cloud cover of the screen transition: a wide puffy white cloud.
    Image img(512, 256);
    cairo_t* cr = img.Cr();
    auto puffs = [](cairo_t* c) {
        // Everything stays above y 226 so the shadow (offset 10, blur 10) is not cut by the sprite
        // edge.
        const double p[][3] = {{86, 160, 62},  {176, 116, 86}, {292, 100, 98},
                               {398, 136, 76}, {452, 172, 46}, {50, 186, 36},
                               {250, 170, 56}, {350, 176, 50}, {146, 180, 50}};
        // The overlapping circles go into one path, so they are painted together as a single cloud
        // shape.
        for (const auto& q : p)
            CirclePath(c, q[0], q[1], q[2]);
    };
    SoftShadow(img, puffs, 0, 10, 10, Hex(0x5A6CC8, 0.35));
    puffs(cr);
    SetColor(cr, Hex(0xB8C6F0));
    cairo_fill(cr);
    cairo_save(cr);
    // The white copy is painted 10 pixels higher, so the blue-grey one beneath shows along the
    // lower edges as shading.
    cairo_translate(cr, 0, -10);
    puffs(cr);
    FillVertical(cr, 0, 256, WHITE, Hex(0xEAF0FF));
    cairo_restore(cr);
    out.Sprite("cloud", "ui", img, {});
}

}  // namespace

void GenerateItems(AssetWriter& out) {
    {
        // Each sprite gets a new transparent canvas in its own scope, so nothing carries over and
        // the memory is released before the next one.
        Image img(128, 128);
        // The centre is above the middle because the lip and outline reach further down: the coin
        // covers y 3.75 to 120.25.
        Coin(img, 64, 60, 54);
        out.Sprite("coin", "items", img, {});
    }
    {
        Image img(128, 128);
        Bomb(img);
        out.Sprite("booster_Destroy", "items", img, {});
    }
    {
        Image img(128, 128);
        UpgradeArrow(img);
        out.Sprite("booster_Upgrade", "items", img, {});
    }
    {
        Image img(128, 128);
        RerollArrows(img);
        out.Sprite("booster_Reroll", "items", img, {});
    }
    {
        Image img(128, 128);
        SlimeBlob(img);
        out.Sprite("booster_Slime", "items", img, {});
    }
    {
        Image img(128, 128);
        GoldStar(img, 64, 66, 54, true);
        out.Sprite("star", "items", img, {});
    }
    {
        Image img(128, 128);
        // The centre and radius match those of the filled star, so the two sprites can replace
        // each other without a jump.
        GoldStar(img, 64, 66, 54, false);
        out.Sprite("star_empty", "items", img, {});
    }
    {
        Image img(128, 128);
        Gift(img);
        out.Sprite("gift", "items", img, {});
    }
    {
        Image img(128, 128);
        CrownItem(img);
        out.Sprite("crown", "items", img, {});
    }
    {
        Image img(128, 128);
        Trophy(img);
        out.Sprite("trophy", "items", img, {});
    }
    {
        Image img(128, 128);
        Padlock(img);
        out.Sprite("item_lock", "items", img, {});
    }
    {
        Image img(192, 160);
        // Both chest states use this larger canvas and share the base's position, so the base
        // stays put when one is swapped for the other.
        Chest(img, false);
        out.Sprite("chest", "items", img, {});
    }
    {
        Image img(192, 160);
        Chest(img, true);
        out.Sprite("chest_open", "items", img, {});
    }
    ChestGlass(out);
    Block(out);
    Cracks(out);
    // The last argument picks the decoration: 0 a check mark, 1 a glow, 2 a padlock, 3 horns.
    RoadmapNode(out, "roadmap_node_done", Hex(0x3AA2FF), 0);
    RoadmapNode(out, "roadmap_node_current", Hex(0xFFC928), 1);
    RoadmapNode(out, "roadmap_node_locked", Hex(0xA6B0CC), 2);
    RoadmapNode(out, "roadmap_node_boss", Hex(0xFF4B5C), 3);
    RoadmapDot(out);
    Hand(out);
    Cloud(out);
}

}  // namespace mg::assetgen
