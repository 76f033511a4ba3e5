/*
 * Paints the cat mascot and the three bosses with cairo and hands each picture to the AssetWriter
 * as a sprite. Shapes are painted from back to front, so the order of the calls decides what hides
 * what. Outlined shapes are mostly stroked first and then filled over the same path, which leaves
 * the outer part of the line visible. GenerateCharacters picks the pose and adds extras such as
 * the raised paw on top of a finished cat.
 */
#include "CharacterArt.h"

#include "AssetWriter.h"
#include "Image.h"
#include "Paint.h"

#include <cmath>

namespace mg::assetgen {

namespace {

// Shared by the cat and RaisedPaw, so the extra paw matches the figure it is painted on.
const Color CAT_INK = Hex(0x5A2410);
const Color FUR = Hex(0xFFA23A);
const Color FUR_LIGHT = Hex(0xFFE2B8);
const Color EYE = Hex(0x2A1633);

void CatEyesOpen(cairo_t* cr, double cx, double cy) {
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * 30, ey = cy;
        EllipsePath(cr, ex, ey, 12, 16);
        SetColor(cr, EYE);
        cairo_fill(cr);
        // The highlights are not mirrored with side: in both eyes the large one sits up and to the
        // left, so the light seems to come from one place.
        CirclePath(cr, ex - 3.5, ey - 6, 5.2);
        SetColor(cr, WHITE);
        cairo_fill(cr);
        CirclePath(cr, ex + 4, ey + 6, 2.4);
        // cairo_fill clears the path but keeps the colour, so this dot is white too.
        cairo_fill(cr);
    }
}

// Draws on a 256 by 256 image. The sad flag changes the eyes, brows, tear and mouth; the rest is
// the same in every pose.
void Cat(Image& img, bool sad) {
    cairo_t* cr = img.Cr();
    // The middle of the canvas. The tail, RaisedPaw and Sparkles use absolute coordinates, so
    // changing this alone would pull the figure apart.
    const double cx = 128;
    // Tail, behind the body.
    cairo_move_to(cr, 170, 222);
    // The same curve is stroked twice, 30 wide in ink and then 19 wide in fur, which leaves an
    // outline of 5.5 on either side.
    cairo_curve_to(cr, 230, 220, 238, 160, 214, 140);
    SetColor(cr, CAT_INK);
    cairo_set_line_width(cr, 30);
    cairo_stroke(cr);
    cairo_move_to(cr, 170, 222);
    cairo_curve_to(cr, 230, 220, 238, 160, 214, 140);
    SetColor(cr, FUR);
    cairo_set_line_width(cr, 19);
    cairo_stroke(cr);
    // Body.
    auto body = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 56, 236);
        cairo_curve_to(c, cx - 68, 190, cx - 50, 150, cx, 148);
        cairo_curve_to(c, cx + 50, 150, cx + 68, 190, cx + 56, 236);
        cairo_close_path(c);
    };
    // The shadow's ellipse spans y 230 to 250 and the body ends at 236, so the body painted next
    // covers its upper part and the rest shows on the ground.
    SoftShadow(
        img, [&](cairo_t* c) { EllipsePath(c, cx, 240, 70, 10); }, 0, 0, 6, Hex(0x1A1040, 0.35));
    body(cr);
    StrokeKeep(cr, CAT_INK, 7);
    FillVertical(cr, 148, 236, Hex(0xFFB85A), Hex(0xF08A24));
    EllipsePath(cr, cx, 204, 30, 30);
    SetColor(cr, FUR_LIGHT);
    cairo_fill(cr);
    // Paws.
    for (int side = -1; side <= 1; side += 2) {
        // side is -1 and then 1, which mirrors a shape about cx: the paws sit at x 102 and 154.
        EllipsePath(cr, cx + side * 26, 234, 20, 12);
        StrokeKeep(cr, CAT_INK, 6);
        SetColor(cr, FUR_LIGHT);
        cairo_fill(cr);
    }
    // Ears.
    for (int side = -1; side <= 1; side += 2) {
        // The ears come before the head, which then covers their lower corners.
        cairo_move_to(cr, cx + side * 34, 52);
        cairo_line_to(cr, cx + side * 66, 16);
        cairo_line_to(cr, cx + side * 76, 80);
        cairo_close_path(cr);
        StrokeKeep(cr, CAT_INK, 7);
        SetColor(cr, FUR);
        cairo_fill(cr);
        cairo_move_to(cr, cx + side * 44, 56);
        cairo_line_to(cr, cx + side * 64, 32);
        cairo_line_to(cr, cx + side * 68, 70);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xFF8AA6));
        cairo_fill(cr);
    }
    // Head.
    auto head = [&](cairo_t* c) { EllipsePath(c, cx, 100, 82, 66); };
    head(cr);
    StrokeKeep(cr, CAT_INK, 7);
    FillRadial(cr, cx - 24, 74, 110, Hex(0xFFC478), Hex(0xF5902A));
    // Stripes.
    cairo_save(cr);
    // The stripes start at or beyond the rim of the head: the side ones at 84 from the middle,
    // where the head is 82 wide. The clip trims them to its curve.
    head(cr);
    cairo_clip(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * 16 - 5, 36);
        cairo_line_to(cr, cx + i * 13, 56);
        cairo_line_to(cr, cx + i * 16 + 5, 36);
        cairo_close_path(cr);
    }
    SetColor(cr, Hex(0xD86A14));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 84, 90);
        cairo_line_to(cr, cx + side * 62, 96);
        cairo_line_to(cr, cx + side * 84, 102);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    // A cairo clip can only shrink, so without this restore the later drawing, RaisedPaw included,
    // would be cut to the head.
    cairo_restore(cr);
    // Muzzle.
    EllipsePath(cr, cx, 128, 36, 24);
    SetColor(cr, FUR_LIGHT);
    cairo_fill(cr);
    // Cheeks.
    for (int side = -1; side <= 1; side += 2) {
        EllipsePath(cr, cx + side * 54, 122, 14, 8);
        SetColor(cr, Hex(0xFF6A8A, 0.45));
        cairo_fill(cr);
    }
    // Eyes.
    if (sad) {
        for (int side = -1; side <= 1; side += 2) {
            const double ex = cx + side * 30, ey = 100;
            EllipsePath(cr, ex, ey + 2, 11, 13);
            SetColor(cr, EYE);
            cairo_fill(cr);
            CirclePath(cr, ex - 3, ey - 3, 4.5);
            SetColor(cr, WHITE);
            cairo_fill(cr);
            // Worried brows: the inner ends rise.
            cairo_move_to(cr, ex - side * 12, ey - 28);
            cairo_line_to(cr, ex + side * 12, ey - 19);
            SetColor(cr, CAT_INK);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
        // A tear.
        DropletPath(cr, cx - 44, 124, 12, 18);
        StrokeKeep(cr, Hex(0x1D5FA8), 3);
        SetColor(cr, Hex(0x8AD4FF));
        cairo_fill(cr);
    } else {
        CatEyesOpen(cr, cx, 98);
    }
    // Nose and mouth.
    cairo_move_to(cr, cx - 7, 118);
    cairo_line_to(cr, cx + 7, 118);
    cairo_line_to(cr, cx, 126);
    cairo_close_path(cr);
    StrokeKeep(cr, CAT_INK, 3);
    SetColor(cr, Hex(0xFF6A8A));
    cairo_fill(cr);
    if (sad) {
        // y grows downwards, so control points at 134 above ends at 142 bend the mouth into a
        // frown that peaks at 136.
        cairo_move_to(cr, cx - 14, 142);
        cairo_curve_to(cr, cx - 8, 134, cx + 8, 134, cx + 14, 142);
    } else {
        // Two small curves that sag below y 130 and meet under the nose make the smile.
        cairo_move_to(cr, cx - 16, 130);
        cairo_curve_to(cr, cx - 12, 140, cx - 2, 140, cx, 130);
        cairo_curve_to(cr, cx + 2, 140, cx + 12, 140, cx + 16, 130);
    }
    SetColor(cr, CAT_INK);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Whiskers.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 2; ++i) {
            // The upper whisker rises from 126 to 120 towards its tip; the lower one stays level
            // at 134.
            cairo_move_to(cr, cx + side * 40, 126 + i * 8);
            cairo_line_to(cr, cx + side * 74, 120 + i * 14);
        }
    SetColor(cr, WithAlpha(CAT_INK, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Shine on the head.
    EllipsePath(cr, cx - 40, 62, 16, 8);
    SetColor(cr, WithAlpha(WHITE, 0.6));
    cairo_fill(cr);
}

// The three bosses share a figure and differ in colour and headwear.
struct BossLook {
    // BOSS_LOOKS fills these by position, so a new field needs its value at the same place in
    // every entry. HitLight and HitDark replace Light and Dark on the body of a boss that was hit;
    // the other colours stay.
    Color Ink, Light, Dark, HitLight, HitDark, Arm, Belly, Spot;
    int Headwear;  // 0 horns, 1 crown, 2 flame tuft
};

// The index is the number in the sprite name "boss_<id>", so reordering the entries swaps the
// pictures behind the names. Entry 0 is also drawn as plain "boss".
const BossLook BOSS_LOOKS[] = {
    {Hex(0x2A0F4A), Hex(0xC08AFF), Hex(0x6A2AD0), Hex(0xF0C8FF), Hex(0xA060F0), Hex(0x7A3ADA),
     Hex(0xE8D0FF), Hex(0x4A1A9A), 0},
    {Hex(0x0F3A1E), Hex(0x9CF0A0), Hex(0x2EA84E), Hex(0xD8FFD8), Hex(0x6ED88A), Hex(0x3CB85C),
     Hex(0xDFFFE0), Hex(0x1A7A3A), 1},
    {Hex(0x4A140A), Hex(0xFFB080), Hex(0xE0502A), Hex(0xFFE0C8), Hex(0xFF8A60), Hex(0xEA6A3A),
     Hex(0xFFE8D8), Hex(0x9A2A10), 2},
};

// Called before the body is painted, which then covers the lower edge of the headwear. A value
// other than 0 or 1 gives the flame.
void Headwear(cairo_t* cr, double cx, const BossLook& look) {
    if (look.Headwear == 0) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * 56, 92);
            cairo_curve_to(cr, cx + side * 70, 40, cx + side * 104, 20, cx + side * 124, 24);
            cairo_curve_to(cr, cx + side * 108, 44, cx + side * 104, 72, cx + side * 100, 104);
            cairo_close_path(cr);
            StrokeKeep(cr, look.Ink, 7);
            FillVertical(cr, 20, 104, Hex(0xFFF6E0), Hex(0xE0C8A8));
        }
    } else if (look.Headwear == 1) {
        // A gold crown with three points and gems.
        cairo_move_to(cr, cx - 62, 86);
        cairo_line_to(cr, cx - 70, 24);
        cairo_line_to(cr, cx - 32, 56);
        cairo_line_to(cr, cx, 12);
        cairo_line_to(cr, cx + 32, 56);
        cairo_line_to(cr, cx + 70, 24);
        cairo_line_to(cr, cx + 62, 86);
        cairo_close_path(cr);
        StrokeKeep(cr, Hex(0x7A4A00), 7);
        FillVertical(cr, 12, 86, Hex(0xFFE978), Hex(0xF0A81E));
        for (int i = -1; i <= 1; ++i) {
            CirclePath(cr, cx + i * 34, 70, 9);
            SetColor(cr, i == 0 ? Hex(0xFF3B5C) : Hex(0x3BB8FF));
            cairo_fill(cr);
        }
    } else {
        // A flickering tuft of flame.
        for (int i = -2; i <= 2; ++i) {
            const double x = cx + i * 24;
            // The tongues get shorter towards the sides: h is 58, 46 and 34, which puts the tips
            // at y 18, 30 and 42.
            const double h = 58 - std::abs(i) * 12;
            cairo_move_to(cr, x - 20, 96);
            // For i = -1 the remainder is -1, which still counts as true, so both odd tongues lean
            // right and the others left.
            cairo_curve_to(cr, x - 22, 70, x - 4, 60, x + (i % 2 ? 6 : -6), 96 - h - 20);
            cairo_curve_to(cr, x + 8, 70, x + 24, 74, x + 20, 96);
            cairo_close_path(cr);
            StrokeKeep(cr, look.Ink, 5);
            FillVertical(cr, 96 - h - 20, 96, Hex(0xFFE45A), Hex(0xFF6A1E));
        }
    }
}

// Draws on a 320 by 320 image. A hit changes the body's gradient, the eyes and the mouth and adds
// stars, while the outline stays the same, so the two pictures can replace one another in place.
void Boss(Image& img, bool hit, const BossLook& look) {
    cairo_t* cr = img.Cr();
    const double cx = 160;
    const Color ink = look.Ink;
    Headwear(cr, cx, look);
    // Arms.
    for (int side = -1; side <= 1; side += 2) {
        EllipsePath(cr, cx + side * 120, 210, 30, 24);
        StrokeKeep(cr, ink, 7);
        SetColor(cr, look.Arm);
        cairo_fill(cr);
    }
    // The points mirror each other about cx, so a change on one side needs its twin on the other.
    // The five short curves along the bottom make the wavy hem.
    auto body = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, cx - 120, 280);
        cairo_curve_to(c, cx - 140, 160, cx - 100, 70, cx, 68);
        cairo_curve_to(c, cx + 100, 70, cx + 140, 160, cx + 120, 280);
        cairo_curve_to(c, cx + 116, 296, cx + 96, 300, cx + 86, 288);
        cairo_curve_to(c, cx + 70, 304, cx + 44, 304, cx + 30, 290);
        cairo_curve_to(c, cx + 14, 304, cx - 14, 304, cx - 30, 290);
        cairo_curve_to(c, cx - 44, 304, cx - 70, 304, cx - 86, 288);
        cairo_curve_to(c, cx - 96, 300, cx - 116, 296, cx - 120, 280);
        cairo_close_path(c);
    };
    // Painted after the headwear and arms and before the body, so the shadow falls on the parts
    // behind it.
    SoftShadow(img, body, 0, 8, 8, Hex(0x1A1040, 0.4));
    body(cr);
    StrokeKeep(cr, ink, 8);
    FillRadial(cr, cx - 40, 130, 220, hit ? look.HitLight : look.Light,
               hit ? look.HitDark : look.Dark);
    // Belly.
    EllipsePath(cr, cx, 236, 70, 46);
    SetColor(cr, WithAlpha(look.Belly, 0.55));
    cairo_fill(cr);
    // Gloss.
    cairo_new_sub_path(cr);
    // Angles in cairo grow clockwise on the screen, with 180 degrees at the left and 270 at the
    // top. This arc runs from about 202 to 248 degrees, the upper left of the body.
    cairo_arc(cr, cx, 170, 96, M_PI * 1.12, M_PI * 1.38);
    SetColor(cr, WithAlpha(WHITE, 0.7));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // Spots.
    CirclePath(cr, cx + 86, 150, 10);
    CirclePath(cr, cx + 98, 180, 6);
    CirclePath(cr, cx - 92, 200, 8);
    SetColor(cr, WithAlpha(look.Spot, 0.45));
    cairo_fill(cr);
    const double ey = 148;
    if (hit) {
        for (int side = -1; side <= 1; side += 2) {
            const double ex = cx + side * 42;
            // The corner of each eye points to the middle, so the pair reads as "> <", squeezed
            // shut.
            cairo_move_to(cr, ex + side * 16, ey - 16);
            cairo_line_to(cr, ex - side * 14, ey);
            cairo_line_to(cr, ex + side * 16, ey + 16);
            SetColor(cr, ink);
            cairo_set_line_width(cr, 10);
            cairo_stroke(cr);
        }
        // Wobbly "ouch" mouth.
        cairo_move_to(cr, cx - 34, 206);
        // Four half waves of 17 each span the 68 from cx - 34 to cx + 34. Even ones bulge up and
        // odd ones down.
        for (int i = 0; i < 4; ++i)
            cairo_rel_curve_to(cr, 4, (i % 2 ? 12 : -12), 13, (i % 2 ? 12 : -12), 17, 0);
        SetColor(cr, ink);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        // Impact stars.
        for (int i = 0; i < 3; ++i) {
            // The stars lie on a flat ellipse around the top of the head, 0.7 radians apart. The
            // middle one is at (160, 60), the outer two near (83, 74) and (237, 74).
            const double a = -M_PI / 2 + (i - 1) * 0.7;
            StarPath(cr, cx + 120 * std::cos(a), 120 + 60 * std::sin(a), 16, 7, 5, 0.3 * i);
            StrokeKeep(cr, Hex(0x8A3D00), 4);
            SetColor(cr, Hex(0xFFE45A));
            cairo_fill(cr);
        }
    } else {
        for (int side = -1; side <= 1; side += 2) {
            const double ex = cx + side * 42;
            EllipsePath(cr, ex, ey, 24, 28);
            StrokeKeep(cr, ink, 6);
            SetColor(cr, WHITE);
            cairo_fill(cr);
            // The pupils move 5 towards the middle and 5 down, so the boss looks slightly inwards.
            EllipsePath(cr, ex - side * 5, ey + 5, 13, 16);
            SetColor(cr, Hex(0x1A0A2A));
            cairo_fill(cr);
            CirclePath(cr, ex - side * 5 - 4, ey - 2, 5);
            SetColor(cr, WHITE);
            cairo_fill(cr);
            // Angry brows slanting to the middle.
            cairo_move_to(cr, ex + side * 26, ey - 38);
            // The inner end is at y 124 and the outer at 110, the reverse of the sad cat's brows.
            cairo_line_to(cr, ex - side * 18, ey - 24);
            SetColor(cr, ink);
            cairo_set_line_width(cr, 11);
            cairo_stroke(cr);
        }
        // Grin with two fangs.
        cairo_move_to(cr, cx - 50, 196);
        cairo_curve_to(cr, cx - 30, 236, cx + 30, 236, cx + 50, 196);
        // This second curve runs back above the first, so the closed shape is a crescent, and the
        // fangs hang from its upper edge.
        cairo_curve_to(cr, cx + 20, 206, cx - 20, 206, cx - 50, 196);
        cairo_close_path(cr);
        StrokeKeep(cr, ink, 6);
        SetColor(cr, Hex(0x4A0F2A));
        cairo_fill(cr);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * 32, 201);
            cairo_line_to(cr, cx + side * 26, 218);
            cairo_line_to(cr, cx + side * 18, 203);
            cairo_close_path(cr);
            StrokeKeep(cr, ink, 3);
            SetColor(cr, WHITE);
            cairo_fill(cr);
        }
    }
}

// A paw raised beside the head, pointing up and to the side at what the tutorial shows.
void RaisedPaw(cairo_t* cr) {
    // Must follow Cat, since the arm starts on top of the body. It is stroked twice like the tail,
    // for the same outline.
    cairo_move_to(cr, 168, 200);
    cairo_curve_to(cr, 196, 176, 212, 130, 222, 88);
    SetColor(cr, CAT_INK);
    cairo_set_line_width(cr, 30);
    // The round end softens the join where the arm starts on the body; the paw painted below
    // covers the other end.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, 168, 200);
    cairo_curve_to(cr, 196, 176, 212, 130, 222, 88);
    SetColor(cr, FUR);
    cairo_set_line_width(cr, 19);
    cairo_stroke(cr);
    // The cap belongs to the drawing context, so cairo's default is put back for any later stroke
    // on this image.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    EllipsePath(cr, 224, 80, 18, 16);
    StrokeKeep(cr, CAT_INK, 6);
    SetColor(cr, FUR_LIGHT);
    cairo_fill(cr);
}

// Sparkles round the head of the cheering mascot.
void Sparkles(cairo_t* cr) {
    // Each row holds x, y and the size given to SparklePath, in pixels of the 256 canvas.
    const double at[][3] = {{34, 40, 16}, {222, 34, 13}, {232, 150, 10}, {22, 150, 9}};
    for (const auto& s : at) {
        SparklePath(cr, s[0], s[1], s[2]);
        StrokeKeep(cr, Hex(0x8A4A00), 3);
        SetColor(cr, Hex(0xFFE45A));
        cairo_fill(cr);
    }
}

}  // namespace

// The four cat sprites share the pivot (128, 244), near the bottom of the paws, so changing the
// pose does not shift the figure. The bosses share (160, 300), about where the hem of the body
// ends.
void GenerateCharacters(AssetWriter& out) {
    {
        Image img(256, 256);
        Cat(img, false);
        RaisedPaw(img.Cr());
        SpriteOptions o;
        o.Pivot = std::array<double, 2>{128, 244};
        out.Sprite("mascot_cat_point", "characters", img, o);
    }
    {
        Image img(256, 256);
        Cat(img, false);
        Sparkles(img.Cr());
        SpriteOptions o;
        o.Pivot = std::array<double, 2>{128, 244};
        out.Sprite("mascot_cat_cheer", "characters", img, o);
    }
    for (int sad = 0; sad <= 1; ++sad) {
        Image img(256, 256);
        Cat(img, sad);
        SpriteOptions o;
        o.Pivot = std::array<double, 2>{128, 244};
        out.Sprite(sad ? "mascot_cat_sad" : "mascot_cat", "characters", img, o);
    }
    for (int hit = 0; hit <= 1; ++hit) {
        SpriteOptions o;
        o.Pivot = std::array<double, 2>{160, 300};
        Image first(320, 320);
        Boss(first, hit, BOSS_LOOKS[0]);
        out.Sprite(hit ? "boss_hit" : "boss", "characters", first, o);
        // The count must match the entries of BOSS_LOOKS. Together with the plain pair above, this
        // gives "boss", "boss_0" to "boss_2" and the same four names with "_hit".
        for (int id = 0; id < 3; ++id) {
            Image img(320, 320);
            Boss(img, hit, BOSS_LOOKS[id]);
            out.Sprite("boss_" + std::to_string(id) + (hit ? "_hit" : ""), "characters", img, o);
        }
    }
}

}  // namespace mg::assetgen
