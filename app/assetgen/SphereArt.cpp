/*
 * Paints the ranked ball characters and the loose eyes and mouths that go with them. Look turns a
 * rank into colours and extras, DrawSphere layers body, light, outline, face and crown from back
 * to front, and DrawFeatures adds only the face so it can also be drawn alone. GenerateSpheres
 * writes a bare body and the faced versions of each rank, along with cropped features that can
 * turn over an upright body. Sizes are given for a ball of SPHERE_RADIUS and multiplied by s = r /
 * SPHERE_RADIUS, so the drawing keeps its proportions at other radii.
 */
#include "SphereArt.h"

#include "AssetWriter.h"
#include "Catalogue.h"
#include "Image.h"
#include "Paint.h"
#include "Rng.h"

#include <array>
#include <cmath>

namespace mg::assetgen {

namespace {

const Color FACE_INK = Hex(0x2A1633);
const Color TONGUE = Hex(0xFF6F8E);
const Color MOUTH_IN = Hex(0x5A1436);

// Describes how one rank differs from a plain ball. Rainbow and Galaxy replace the body gradient,
// though Base still tints details such as the reflected light.
struct RankLook {
    Color Base;
    bool Rainbow = false;
    int Sparkles = 0;
    bool Crown = false;
    bool Galaxy = false;  // dark starry body: the face is drawn light
};

// The rank indexes BASES directly, so it must lie in 0 .. RANK_COUNT - 1. Ranks 0 to 7 differ only
// in colour; 8, 9 and 10 also gain one, two and three sparkles.
RankLook Look(int rank) {
    static const std::uint32_t BASES[RANK_COUNT] = {0xFF4A68, 0xFF8A2A, 0xFFDD2E, 0x7CD83A,
                                                    0x1CC9A4, 0x33B4FF, 0x4D68FF, 0x9A58FF,
                                                    0xFF5CC6, 0x3A2E9C, 0xB08CFF};
    RankLook l{Hex(BASES[rank])};
    if (rank == 8)
        l.Sparkles = 1;
    if (rank == 9) {
        l.Sparkles = 2;
        l.Galaxy = true;
    }
    if (rank == 10) {
        l.Rainbow = true;
        l.Sparkles = 3;
        l.Crown = true;
    }
    return l;
}

// Fills the ball in one of three ways and leaves no path behind. The rainbow and galaxy branches
// return early, so the plain gradient at the end is for ranks with neither flag.
void BodyGradient(cairo_t* cr, const RankLook& look, double cx, double cy, double r) {
    const Color base = look.Base;
    const Color ink = Ink(base);
    if (look.Rainbow) {
        // The gradient spans the diagonal of the bounding square, but the ball only covers about
        // 0.15 to 0.85 of it. The first and last colours therefore show only as blends with their
        // neighbours.
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
        AddStop(p, 0.00, Hex(0xFF9BE0));
        AddStop(p, 0.22, Hex(0xFFB77A));
        AddStop(p, 0.40, Hex(0xFFEA72));
        AddStop(p, 0.58, Hex(0x86F0B4));
        AddStop(p, 0.78, Hex(0x72C6FF));
        AddStop(p, 1.00, Hex(0xA98BFF));
        CirclePath(cr, cx, cy, r);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Shade the far side so it still reads as a ball.
        cairo_pattern_t* s = cairo_pattern_create_radial(cx - 0.3 * r, cy - 0.4 * r, 0,
                                                         cx - 0.3 * r, cy - 0.4 * r, 1.55 * r);
        // A clear middle lies between the highlight and the violet shade. The light's centre is
        // 0.5 r from the ball's, so the far rim is 1.5 r away and gets almost the full shade of
        // the 1.55 r gradient.
        AddStop(s, 0.0, WithAlpha(WHITE, 0.45));
        AddStop(s, 0.45, WithAlpha(WHITE, 0.0));
        AddStop(s, 0.8, WithAlpha(Hex(0x5A2E9E), 0.18));
        AddStop(s, 1.0, WithAlpha(Hex(0x4A1E8E), 0.45));
        CirclePath(cr, cx, cy, r);
        cairo_set_source(cr, s);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
        return;
    }
    if (look.Galaxy) {
        cairo_pattern_t* p =
            cairo_pattern_create_radial(cx - 0.25 * r, cy - 0.35 * r, 0.05 * r, cx, cy, 1.15 * r);
        AddStop(p, 0.0, Hex(0x6A5BE0));
        AddStop(p, 0.5, Hex(0x3A2C9A));
        AddStop(p, 1.0, Hex(0x1A1250));
        CirclePath(cr, cx, cy, r);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The clouds reach beyond the ball: the first extends to about 0.64 r + 0.75 r from the
        // centre. The clip trims them, and the save is needed because only a restore widens the
        // clip again.
        cairo_save(cr);
        CirclePath(cr, cx, cy, r);
        cairo_clip(cr);
        // Positions and radii are fractions of r, measured from the ball's centre.
        const struct {
            double X, Y, R;
            std::uint32_t C;
            double A;
        } nebulae[] = {{-0.45, 0.45, 0.75, 0xFF4FD8, 0.45},
                       {0.55, -0.2, 0.65, 0x3FD8FF, 0.35},
                       {0.1, 0.75, 0.5, 0x8A5CFF, 0.5}};
        for (const auto& n : nebulae) {
            CirclePath(cr, cx + n.X * r, cy + n.Y * r, n.R * r);
            FillRadial(cr, cx + n.X * r, cy + n.Y * r, n.R * r, WithAlpha(Hex(n.C), n.A),
                       WithAlpha(Hex(n.C), 0));
        }
        // The constant seed puts the stars in the same places on each call, so they do not jump
        // when one face image is swapped for another.
        Rng rng(0x9A1A);
        for (int i = 0; i < 26; ++i) {
            // The square root spreads stars evenly over the area: a draw of 0.25 lands at half the
            // maximum distance, which encloses a quarter of the disc. Without it they would crowd
            // the middle.
            const double a = rng.Range(0, 2 * M_PI), d = std::sqrt(rng.Unit()) * 0.92 * r;
            CirclePath(cr, cx + d * std::cos(a), cy + d * std::sin(a),
                       rng.Range(0.8, 2.3) * r / SPHERE_RADIUS);
            SetColor(cr, WithAlpha(WHITE, rng.Range(0.5, 0.95)));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        return;
    }
    // The gradient runs from a small bright spot at the upper left to a circle larger than the
    // ball. The ball's farthest point is about 1.18 r from that circle's centre, short of 1.3 r,
    // so the last and darkest stop is never quite reached.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.3 * r, cy - 0.42 * r, 0.05 * r,
                                                     cx - 0.1 * r, cy - 0.15 * r, 1.3 * r);
    AddStop(p, 0.0, Lit(base, 0.62));
    AddStop(p, 0.38, Lit(base, 0.12));
    AddStop(p, 0.70, base);
    AddStop(p, 0.90, Mix(base, ink, 0.28));
    AddStop(p, 1.0, Mix(base, ink, 0.45));
    CirclePath(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Draws in the crown's own units, about 80 wide, with (cx, cy) as the origin. Line widths are
// scaled by s as well, because the transform is still active when each stroke is made.
void Crown(Image& img, double cx, double cy, double s) {
    cairo_t* cr = img.Cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, 0.42);
    cairo_scale(cr, s, s);
    auto shape = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -34, 16);
        cairo_line_to(c, -40, -18);
        cairo_line_to(c, -18, 0);
        cairo_line_to(c, 0, -28);
        cairo_line_to(c, 18, 0);
        cairo_line_to(c, 40, -18);
        cairo_line_to(c, 34, 16);
        cairo_close_path(c);
    };
    const Color ink = Hex(0x8A3D00);
    shape(cr);
    // The outline goes first and keeps the path; the fill then covers its inner half, leaving 4.5
    // units visible.
    StrokeKeep(cr, ink, 9);
    FillVertical(cr, -28, 16, Hex(0xFFF08A), Hex(0xFFAA1C));
    // Band.
    RoundedRectPath(cr, -35, 6, 70, 12, 4);
    StrokeKeep(cr, ink, 4);
    FillVertical(cr, 6, 18, Hex(0xFFC93A), Hex(0xE8890A));
    // Shine on the left facet.
    cairo_move_to(cr, -31, 8);
    cairo_line_to(cr, -35, -8);
    SetColor(cr, WithAlpha(WHITE, 0.8));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // Tip gems.
    const double tips[3][2] = {{-40, -18}, {0, -28}, {40, -18}};
    const Color gems[3] = {Hex(0x4FC3FF), Hex(0xFF4F7A), Hex(0x6CE06C)};
    for (int i = 0; i < 3; ++i) {
        CirclePath(cr, tips[i][0], tips[i][1], 6.5);
        StrokeKeep(cr, ink, 3.5);
        FillRadial(cr, tips[i][0] - 2, tips[i][1] - 2, 7, Lighten(gems[i], 0.6), gems[i]);
    }
    CirclePath(cr, 0, 12, 4.5);
    SetColor(cr, Hex(0xFF4F7A));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Lays a soft halo of 1.3 r under the four-cornered glint. Both fade with alpha: at 0.95 the halo
// starts at 0.55 * 0.95, about 0.52.
void Sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 1.3);
    AddStop(g, 0, WithAlpha(WHITE, 0.55 * alpha));
    AddStop(g, 1, WithAlpha(WHITE, 0));
    CirclePath(cr, x, y, r * 1.3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    SparklePath(cr, x, y, r, 0.2);
    SetColor(cr, WithAlpha(WHITE, alpha));
    cairo_fill(cr);
}

// Side is -1 for the left eye and 1 for the right. The light flag picks a second design, since
// ink-coloured eyes would be lost on a dark body.
void EyesOpen(cairo_t* cr, double cx, double cy, double s, bool light) {
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * 36 * s, ey = cy + 3 * s;
        if (light) {
            // Dark bodies get white eyes with dark pupils, like a soot sprite.
            EllipsePath(cr, ex, ey, 16 * s, 20 * s);
            SetColor(cr, Hex(0xFFF8FF));
            cairo_fill(cr);
            // The pupil sits slightly outwards, so its offset is mirrored by side.
            EllipsePath(cr, ex + side * 1.5 * s, ey + 2 * s, 10 * s, 13 * s);
            SetColor(cr, Hex(0x120A2A));
            cairo_fill(cr);
            // The glint follows the pupil outwards but stays to its upper left in both eyes,
            // agreeing with the light on the body.
            CirclePath(cr, ex - 2.5 * s + side * 1.5 * s, ey - 3.5 * s, 4.2 * s);
            SetColor(cr, WHITE);
            cairo_fill(cr);
            continue;
        }
        EllipsePath(cr, ex, ey, 14 * s, 19 * s);
        SetColor(cr, FACE_INK);
        cairo_fill(cr);
        CirclePath(cr, ex - 4.2 * s, ey - 7.2 * s, 6.2 * s);
        SetColor(cr, WHITE);
        cairo_fill(cr);
        CirclePath(cr, ex + 5 * s, ey + 7.2 * s, 2.9 * s);
        SetColor(cr, WithAlpha(WHITE, 0.85));
        cairo_fill(cr);
    }
}

void EyesHappy(cairo_t* cr, double cx, double cy, double s, Color ink) {
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * 36 * s, ey = cy + 6 * s;
        cairo_move_to(cr, ex - 14 * s, ey + 5 * s);
        // The control points lift the middle by three quarters of their height: the ends are at ey
        // + 5 s and the top at ey - 8.5 s, which gives an arch.
        cairo_curve_to(cr, ex - 9 * s, ey - 13 * s, ex + 9 * s, ey - 13 * s, ex + 14 * s,
                       ey + 5 * s);
        SetColor(cr, ink);
        cairo_set_line_width(cr, 8.5 * s);
        cairo_stroke(cr);
    }
}

void EyesSqueezed(cairo_t* cr, double cx, double cy, double s, Color ink) {
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * 36 * s, ey = cy + 4 * s;
        // ">" on the left, "<" on the right: the tips point at the nose.
        cairo_move_to(cr, ex + side * 11 * s, ey - 12 * s);
        cairo_line_to(cr, ex - side * 10 * s, ey);
        cairo_line_to(cr, ex + side * 11 * s, ey + 12 * s);
        SetColor(cr, ink);
        cairo_set_line_width(cr, 8.5 * s);
        cairo_stroke(cr);
    }
}

void Cheeks(cairo_t* cr, Color base, double cx, double cy, double s) {
    // Mixing the body's own colour into the pink keeps the blush fitting on balls of any hue.
    const Color cheek = Mix(Lit(base, 0.25), Hex(0xFF3E7E), 0.55);
    for (int side = -1; side <= 1; side += 2) {
        const double x = cx + side * 64 * s, y = cy + 30 * s;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Squashes the circle to 18 s by about 11 s. The gradient is created under the same
        // transform, so its fade becomes oval too.
        cairo_scale(cr, 1.0, 0.62);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 18 * s);
        AddStop(g, 0, WithAlpha(cheek, 0.75));
        AddStop(g, 0.6, WithAlpha(cheek, 0.5));
        AddStop(g, 1, WithAlpha(cheek, 0));
        CirclePath(cr, 0, 0, 18 * s);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
}

// The drop is built around the origin and then moved and tilted. Its 26 s height matches the
// gradient from -13 s to 13 s.
void SweatDrop(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, 0.25);
    DropletPath(cr, 0, 0, 17 * s, 26 * s);
    StrokeKeep(cr, Hex(0x1D5FA8), 4 * s);
    FillVertical(cr, -13 * s, 13 * s, Hex(0xD8F3FF), Hex(0x6CC4FF));
    EllipsePath(cr, -2.5 * s, 4 * s, 2.5 * s, 4 * s);
    SetColor(cr, WithAlpha(WHITE, 0.9));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// Follows the same rank limits as Look. For the rainbow rank this is a single representative
// colour, not one its body is filled with.
Color SphereBaseColor(int rank) {
    return Look(rank).Base;
}

// Draws around (cx, cy) as origin, with s scaling both shape and line width. Mouths 0 to 2 are
// open; any other number gives the wavy closed one. The transform is undone at the end, so callers
// get their coordinates back.
void DrawMouth(cairo_t* cr, int m, double cx, double cy, double s, Color ink) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // hw is half the width, top the height of the corners and depth the drop below them: (14, -6,
    // 15) spans x from -14 to 14 and y down to 9.
    auto openMouth = [&](double hw, double top, double depth) {
        cairo_new_path(cr);
        cairo_move_to(cr, -hw, top);
        cairo_curve_to(cr, -hw * 0.5, top + 2.5, hw * 0.5, top + 2.5, hw, top);
        cairo_curve_to(cr, hw * 0.95, top + depth * 0.9, hw * 0.45, top + depth, 0, top + depth);
        cairo_curve_to(cr, -hw * 0.45, top + depth, -hw * 0.95, top + depth * 0.9, -hw, top);
        cairo_close_path(cr);
        // Both the fill and the clip below use up the path, so a copy is kept for the clip and the
        // outline. It belongs to this lambda and is destroyed at the end.
        cairo_path_t* path = cairo_copy_path(cr);
        SetColor(cr, MOUTH_IN);
        cairo_fill(cr);
        // Tongue: a pink blob clipped to the mouth.
        cairo_save(cr);
        cairo_append_path(cr, path);
        cairo_clip(cr);
        // The centre lies just below the mouth's bottom, so only the top of the tongue shows. For
        // depth 15 it spans from y = 1.75 downwards and is cut at the lip.
        EllipsePath(cr, 0, top + depth + 1, hw * 0.62, depth * 0.55);
        SetColor(cr, TONGUE);
        cairo_fill(cr);
        cairo_restore(cr);
        // The outline comes after the restore and on top, so it is not clipped and covers the edge
        // where tongue meets lip.
        cairo_append_path(cr, path);
        SetColor(cr, ink);
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
        cairo_path_destroy(path);
    };
    switch (m) {
        case 0:
            openMouth(14, -6, 15);
            break;
        case 1:
            openMouth(21, -9, 23);
            break;
        // A small round mouth with the same layering as openMouth: dark inside, clipped tongue,
        // then outline.
        case 2: {
            EllipsePath(cr, 0, 2, 8.5, 11);
            cairo_path_t* path = cairo_copy_path(cr);
            SetColor(cr, MOUTH_IN);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_append_path(cr, path);
            cairo_clip(cr);
            EllipsePath(cr, 0, 11, 6.5, 5.5);
            SetColor(cr, TONGUE);
            cairo_fill(cr);
            cairo_restore(cr);
            cairo_append_path(cr, path);
            SetColor(cr, ink);
            cairo_set_line_width(cr, 4.5);
            cairo_stroke(cr);
            cairo_path_destroy(path);
            break;
        }
        default: {
            // Two small arches meeting at (0, 2) form the wavy line.
            cairo_move_to(cr, -16, 6);
            cairo_curve_to(cr, -11, -2, -6, -2, 0, 2);
            cairo_curve_to(cr, 6, -2, 11, -2, 16, 6);
            SetColor(cr, ink);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            break;
        }
    }
    cairo_restore(cr);
}

// Paints one complete ball, back to front. Face 0 means no face, while the crown goes on
// regardless of the face.
void DrawSphere(Image& img, int rank, int face, double cx, double cy, double r) {
    cairo_t* cr = img.Cr();
    const RankLook look = Look(rank);
    const Color base = look.Base;
    // The rainbow body has no single colour to darken, so its outline is a fixed violet.
    const Color ink = look.Rainbow ? Hex(0x6A3FC8) : Ink(base);
    const double s = r / SPHERE_RADIUS;

    BodyGradient(cr, look, cx, cy, r);

    // Keeps the light effects and sparkles inside the ball. It is lifted before the outline, whose
    // outer half lies beyond r and would otherwise be cut away.
    cairo_save(cr);
    CirclePath(cr, cx, cy, r);
    cairo_clip(cr);
    // Reflected light along the lower rim: a crescent between the body and a copy shifted up.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    CirclePath(cr, cx, cy, r - 3 * s);
    // Under the even-odd rule only points inside exactly one circle are filled. The second is
    // shifted by about 14.3 s, leaving a crescent up to about 13 s wide at the lower right; the
    // clip trims the matching sliver on the other side to 3 s at most.
    CirclePath(cr, cx - 6 * s, cy - 13 * s, r - 2 * s);
    {
        cairo_pattern_t* g = cairo_pattern_create_linear(cx - r, cy, cx + r, cy);
        const Color rim = Lit(base, 0.5);
        AddStop(g, 0.0, WithAlpha(rim, 0.0));
        AddStop(g, 0.55, WithAlpha(rim, 0.55));
        AddStop(g, 1.0, WithAlpha(rim, 0.15));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Set back because the even-odd rule would affect later fills under this save.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Soft top-left sheen.
    cairo_save(cr);
    cairo_translate(cr, cx - 0.36 * r, cy - 0.52 * r);
    cairo_rotate(cr, -0.62);
    // Turns the 0.5 r circle into an oval 0.29 r high, tilted to follow the upper-left rim.
    cairo_scale(cr, 1.0, 0.58);
    {
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 0.5 * r);
        AddStop(g, 0.0, WithAlpha(WHITE, 0.75));
        AddStop(g, 0.55, WithAlpha(WHITE, 0.35));
        AddStop(g, 1.0, WithAlpha(WHITE, 0.0));
        CirclePath(cr, 0, 0, 0.5 * r);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    cairo_restore(cr);
    // Crisp gloss: a curved pill along the upper-left rim plus a dot.
    cairo_new_path(cr);
    // With y pointing down, these angles run from about 202 to 245 degrees, the upper left of the
    // ball.
    cairo_arc(cr, cx, cy, r * 0.8, M_PI * 1.12, M_PI * 1.36);
    SetColor(cr, WithAlpha(WHITE, 0.9));
    cairo_set_line_width(cr, 13 * s);
    cairo_stroke(cr);
    // The dot lies on the same 0.8 r circle, a little left of the top. Its radius is half the
    // pill's line width, so both look equally thick, and it reuses the white set above.
    CirclePath(cr, cx + r * 0.8 * std::cos(M_PI * 1.47), cy + r * 0.8 * std::sin(M_PI * 1.47),
               6.5 * s);
    cairo_fill(cr);
    // The thresholds add up, so a rank with three sparkles also has the first two.
    if (look.Sparkles >= 1)
        Sparkle(cr, cx + 0.5 * r, cy - 0.5 * r, 17 * s, 0.95);
    if (look.Sparkles >= 2)
        Sparkle(cr, cx - 0.62 * r, cy + 0.5 * r, 11 * s, 0.8);
    if (look.Sparkles >= 3)
        Sparkle(cr, cx + 0.7 * r, cy + 0.2 * r, 9 * s, 0.85);
    cairo_restore(cr);

    // Outline.
    CirclePath(cr, cx, cy, r);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 8 * s);
    cairo_stroke(cr);

    if (face > 0)
        DrawFeatures(img, rank, face, cx, cy, r);
    // Drawn last and outside the clip, so it can stand out over the rim and cover the outline.
    if (look.Crown)
        Crown(img, cx + 0.46 * r, cy - 0.66 * r, 1.2 * s);
}

// Works out look and scale on its own, so it can paint onto an empty image as well as over a body.
// Face must be at least 1: any value other than 1 or 2 gets the squeezed face, 0 included.
void DrawFeatures(Image& img, int rank, int face, double cx, double cy, double r) {
    cairo_t* cr = img.Cr();
    const RankLook look = Look(rank);
    const Color base = look.Base;
    const double s = r / SPHERE_RADIUS;
    const double fy = cy + 8 * s;  // faces sit a little low: cuter
    const Color faceInk = look.Galaxy ? Hex(0xFFF4FF) : FACE_INK;
    // Mouths are drawn 15 percent larger than their own units. GenerateSpheres uses the same 1.15
    // for the loose mouths, so the two must change together.
    const double ms = 1.15 * s;
    Cheeks(cr, look.Rainbow ? Hex(0xFFB0D0) : (look.Galaxy ? Hex(0xC04FC8) : base), cx, fy, s);
    if (face == 1) {
        EyesOpen(cr, cx, fy, s, look.Galaxy);
        DrawMouth(cr, 0, cx, fy + 33 * s, ms, faceInk);
    } else if (face == 2) {
        EyesHappy(cr, cx, fy, s, faceInk);
        DrawMouth(cr, 1, cx, fy + 33 * s, ms, faceInk);
    } else {
        EyesSqueezed(cr, cx, fy, s, faceInk);
        DrawMouth(cr, 2, cx, fy + 35 * s, ms, faceInk);
        // Placed from cy and r, not from the lowered face line, so it stays by the upper right of
        // the ball.
        SweatDrop(cr, cx + 0.66 * r, cy - 0.42 * r, s);
    }
}

// The inner loop starts at 0 for the bare body and includes FACE_COUNT, because faces count from
// 1. Each faced ball is written whole and also described as body plus features.
void GenerateSpheres(AssetWriter& out) {
    const double c = SPHERE_SIZE / 2.0;
    for (int rank = 0; rank < RANK_COUNT; ++rank) {
        for (int face = 0; face <= FACE_COUNT; ++face) {
            Image img(SPHERE_SIZE, SPHERE_SIZE);
            DrawSphere(img, rank, face, c, c, SPHERE_RADIUS);
            SpriteOptions opt;
            opt.Extra = {{"radius", SPHERE_RADIUS}, {"rank", rank}};
            if (face > 0) {
                opt.Extra["face"] = face;
                // Turned, the sphere is its upright body (the light stays with the lamp) and
                // its turning features: far fewer pixels to turn every frame.
                Image features(SPHERE_SIZE, SPHERE_SIZE);
                // Uses the same centre and radius as the full ball, so the features line up with
                // the body. The crown is not part of them; it belongs to the body sprite and stays
                // upright.
                DrawFeatures(features, rank, face, c, c, SPHERE_RADIUS);
                const std::array<int, 4> frame = OpaqueBounds(features, 2);
                Image cropped = Crop(features, frame);
                SpriteOptions part;
                // Moves the ball's centre into the cropped picture's coordinates: with c = 128 and
                // a left edge at 50, the pivot's x is 78. Turning about it keeps the face centred
                // on the body, though the pivot need not be the middle of the crop.
                part.Pivot = std::array<double, 2>{c - frame[0], c - frame[1]};
                part.Extra = {{"rank", rank}, {"face", face}};
                out.Sprite(SphereFeaturesName(rank, face), "spheres", cropped, part);
                // Names the face 0 sprite of the same rank, so its name must stay the one used
                // when the body is written below.
                opt.Extra["upright"] = SphereBodyName(rank);
                opt.Extra["turning"] = SphereFeaturesName(rank, face);
                opt.Extra["turning_frame"] = frame;
            }
            out.Sprite(face == 0 ? SphereBodyName(rank) : SphereName(rank, face), "spheres", img,
                       opt);
        }
    }
    // Face parts for composing a face over a body (mouth switcher): same 256 frame as the bodies.
    for (int face = 1; face <= FACE_COUNT; ++face) {
        Image img(SPHERE_SIZE, SPHERE_SIZE);
        // Equals the fy of DrawFeatures at scale 1, so loose eyes land where the painted ones are.
        // The eyes are the dark-ink kind, whatever body they are laid over.
        const double fy = c + 8;
        if (face == 1)
            EyesOpen(img.Cr(), c, fy, 1, false);
        if (face == 2)
            EyesHappy(img.Cr(), c, fy, 1, FACE_INK);
        if (face == 3)
            EyesSqueezed(img.Cr(), c, fy, 1, FACE_INK);
        out.Sprite("eyes_" + std::to_string(face), "spheres", img, {});
    }
    for (int m = 0; m < MOUTH_COUNT; ++m) {
        Image img(64, 48);
        // The origin (32, 20) is also the pivot set below, so both must move together.
        DrawMouth(img.Cr(), m, 32, 20, 1.15, FACE_INK);
        SpriteOptions opt;
        // Where the mouth's pivot sits inside a 256 sphere sprite frame.
        opt.Pivot = std::array<double, 2>{32, 20};
        // 41 is the 8 by which faces are lowered plus the 33 from there to the mouth of faces 1
        // and 2.
        opt.Extra = {{"sphere_anchor", {c, c + 41}}};
        out.Sprite("mouth_" + std::to_string(m), "spheres", img, opt);
    }
}

}  // namespace mg::assetgen
