/*
 * Draws the white, ink-outlined interface icons and hands each one to the AssetWriter as a sprite
 * in the icons group. An icon is a list of parts, each a path function plus a fill or stroke mode;
 * Emit gives the list a fresh image and Render paints it. Render replays the same list for the
 * shadow, the ink, the white and the shade, so a path function must only add geometry and give the
 * same result each time. Glyph coordinates are absolute pixels on the square canvas, and must
 * leave room at the edges for the outline and the shadow.
 */
#include "IconArt.h"

#include "AssetWriter.h"
#include "Image.h"
#include "Paint.h"

#include <cmath>
#include <vector>

namespace mg::assetgen {

namespace {

// Changing this resizes the canvas and the shade but not the glyphs, whose coordinates are written
// for 128.
constexpr int SIZE = 128;
// How far the ink reaches beyond the white on each side, not the full stroke width.
constexpr double OUTLINE = 5.5;

// One piece of a glyph: a filled shape, or a stroked line of `width`.
struct Part {
    // Must only append to the path: Render sets the colour, width and fill rule, and calls this
    // once per layer on different contexts.
    PathFn Path;
    double Width = 0;  // 0 = filled
    // Used only for filled parts. It turns a shape nested inside another into a hole.
    bool EvenOdd = false;
};

// Stacks four layers: blurred shadow, ink silhouette, white glyph and cool shade. Each comes from
// the same pass over the parts, which differs only in target, colour and growth.
void Render(Image& img, const std::vector<Part>& parts) {
    cairo_t* cr = img.Cr();
    auto pass = [&](cairo_t* c, Color color, double grow) {
        for (const auto& p : parts) {
            cairo_new_path(c);
            p.Path(c);
            SetColor(c, color);
            if (p.Width > 0) {
                // Growth counts on both sides: a 9 wide line gets 9 + 2 * 5.5 = 20 in ink, so 5.5
                // shows beyond each edge of the white.
                cairo_set_line_width(c, p.Width + 2 * grow);
                cairo_stroke(c);
            } else {
                cairo_set_fill_rule(c,
                                    p.EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                // The stroke is centred on the edge, so half of its 11 pixels falls outside the
                // shape. The other half grows into even-odd holes: a hole of radius 16 keeps 10.5
                // clear inside its ink ring. The path is preserved for the fill that follows.
                if (grow > 0) {
                    cairo_set_line_width(c, 2 * grow);
                    cairo_stroke_preserve(c);
                }
                cairo_fill(c);
                cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
            }
        }
    };
    // Drop: the outlined silhouette, blurred a little and pushed down.
    {
        // A separate image, so the blur softens only the shadow and nothing already in the target.
        Image tmp(img.Width(), img.Height());
        // Caps and joins belong to the context, so this scratch image needs its own. Round ones
        // keep the grown outline soft at line ends and corners.
        cairo_set_line_cap(tmp.Cr(), CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(tmp.Cr(), CAIRO_LINE_JOIN_ROUND);
        // The offset is baked into the scratch image, which is then painted back at the origin.
        cairo_translate(tmp.Cr(), 0, 5);
        pass(tmp.Cr(), WithAlpha(UI_INK, 0.45), OUTLINE);
        tmp.Blur(2.5);
        cairo_set_source_surface(cr, tmp.Surface(), 0, 0);
        cairo_paint(cr);
    }
    // All parts are inked before any turns white. Inking and whitening part by part would draw a
    // later part's outline across an earlier part's white.
    pass(cr, UI_INK, OUTLINE);
    pass(cr, WHITE, 0);
    // A faint cool shade on the lower half of the white keeps it from looking flat.
    Image shade(img.Width(), img.Height());
    cairo_set_line_cap(shade.Cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(shade.Cr(), CAIRO_LINE_JOIN_ROUND);
    pass(shade.Cr(), WHITE, 0);
    // With this operator the gradient survives only where the white glyph already has coverage,
    // and it replaces the white. Cut to the glyph like this, the shade cannot spill onto the ink
    // around it.
    cairo_set_operator(shade.Cr(), CAIRO_OPERATOR_IN);
    cairo_rectangle(shade.Cr(), 0, 0, SIZE, SIZE);
    // Opacity is zero down to the middle and rises to 0.9 at the bottom edge, so at y = 96 it is
    // about 0.45 and the upper half stays pure white.
    FillVertical(shade.Cr(), SIZE * 0.5, SIZE, WithAlpha(Hex(0xC9D4FF), 0),
                 WithAlpha(Hex(0xB8C4F5), 0.9));
    cairo_set_source_surface(cr, shade.Surface(), 0, 0);
    cairo_paint(cr);
}

void Emit(AssetWriter& out, const char* name, const std::vector<Part>& parts) {
    Image img(SIZE, SIZE);
    Render(img, parts);
    out.Sprite(name, "icons", img, {});
}

Part Fill(PathFn f, bool evenOdd = false) {
    return Part{std::move(f), 0, evenOdd};
}
// The width must be above zero, because Render treats a part of width 0 as filled.
Part Line(PathFn f, double w) {
    return Part{std::move(f), w, false};
}

// Stays within x 22 to 62, which leaves the right side free for the waves or the cross of the two
// sound icons.
void Speaker(cairo_t* c) {
    cairo_move_to(c, 22, 50);
    cairo_line_to(c, 40, 50);
    cairo_line_to(c, 62, 30);
    cairo_line_to(c, 62, 98);
    cairo_line_to(c, 40, 78);
    cairo_line_to(c, 22, 78);
    cairo_close_path(c);
}

// The stems run into the note heads down to the height of their centres. The overlap needs the
// default winding rule; even-odd would cut it out of the heads.
void Note(cairo_t* c) {
    EllipsePath(c, 40, 92, 15, 11);
    EllipsePath(c, 88, 82, 15, 11);
    cairo_new_sub_path(c);
    cairo_move_to(c, 48, 92);
    cairo_line_to(c, 48, 36);
    cairo_line_to(c, 100, 24);
    cairo_line_to(c, 100, 82);
    cairo_line_to(c, 92, 82);
    cairo_line_to(c, 92, 42);
    cairo_line_to(c, 56, 50);
    cairo_line_to(c, 56, 92);
    cairo_close_path(c);
}

// Builds the toothed rim as one closed outline and adds the centre circle as a second subpath,
// which becomes a hole only when the part is filled with even-odd.
void Gear(cairo_t* c) {
    const int teeth = 8;
    const double ro = 50, ri = 38, cx = 64, cy = 64;
    cairo_new_sub_path(c);
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 2 * M_PI / teeth;
        // Half the angular width of a tooth. With 8 teeth it is 22.5 * 0.55, about 12.4 degrees;
        // the factors below widen the base to about 15.5 and narrow the tip to 9.9, which slopes
        // the flanks. Bases stay apart because 2 * 15.5 is below the pitch of 45.
        const double hw = M_PI / teeth * 0.55;
        auto pt = [&](double ang, double r, bool first) {
            const double x = cx + r * std::cos(ang), y = cy + r * std::sin(ang);
            first ? cairo_move_to(c, x, y) : cairo_line_to(c, x, y);
        };
        // Only the very first point starts the outline; the later ones connect, so the valleys
        // between teeth are straight lines.
        pt(a - hw * 1.25, ri, i == 0);
        pt(a - hw * 0.8, ro, false);
        pt(a + hw * 0.8, ro, false);
        pt(a + hw * 1.25, ri, false);
    }
    cairo_close_path(c);
    CirclePath(c, cx, cy, 16);
}

}  // namespace

void GenerateIcons(AssetWriter& out) {
    Emit(out, "icon_play",
         {Line(
              [](cairo_t* c) {
                  cairo_move_to(c, 46, 32);
                  cairo_line_to(c, 46, 96);
                  cairo_line_to(c, 98, 64);
                  cairo_close_path(c);
              },
              14),
          Fill([](cairo_t* c) {
              // The same triangle as the stroke above. The stroke adds 7 pixels around it and
              // rounds its corners, while this fill closes the middle, so both copies must change
              // together.
              cairo_move_to(c, 46, 32);
              cairo_line_to(c, 46, 96);
              cairo_line_to(c, 98, 64);
              cairo_close_path(c);
          })});
    // The bars are 16 apart. The ink takes 5.5 from each side, so 5 pixels stay open between them.
    Emit(out, "icon_pause", {Fill([](cairo_t* c) {
             RoundedRectPath(c, 34, 28, 22, 72, 8);
             RoundedRectPath(c, 72, 28, 22, 72, 8);
         })});
    Emit(out, "icon_settings", {Fill(Gear, true)});
    Emit(out, "icon_leaderboard",
         {Fill([](cairo_t* c) {
              // Each bar's top and height add up to 108, which keeps them on one baseline: 62 +
              // 46, 34 + 74, 76 + 32.
              RoundedRectPath(c, 18, 62, 28, 46, 6);
              RoundedRectPath(c, 50, 34, 28, 74, 6);
              RoundedRectPath(c, 82, 76, 28, 32, 6);
          }),
          Fill([](cairo_t* c) { StarPath(c, 64, 18, 13, 6, 5); })});
    Emit(out, "icon_share",
         {Line(
              [](cairo_t* c) {
                  // The line's ends and its bend lie inside the three discs, which hide them.
                  cairo_move_to(c, 86, 34);
                  cairo_line_to(c, 40, 64);
                  cairo_line_to(c, 86, 94);
              },
              9),
          Fill([](cairo_t* c) {
              CirclePath(c, 88, 32, 15);
              CirclePath(c, 38, 64, 15);
              CirclePath(c, 88, 96, 15);
          })});
    Emit(out, "icon_home",
         {Fill(
             [](cairo_t* c) {
                 cairo_move_to(c, 64, 20);
                 cairo_line_to(c, 110, 60);
                 cairo_line_to(c, 96, 60);
                 cairo_line_to(c, 96, 104);
                 cairo_line_to(c, 32, 104);
                 cairo_line_to(c, 32, 60);
                 cairo_line_to(c, 18, 60);
                 cairo_close_path(c);
                 // The door lies inside the house outline and ends on its base at 104, so even-odd
                 // cuts it out.
                 RoundedRectPath(c, 54, 72, 20, 32, 5);
             },
             true)});
    Emit(out, "icon_close",
         {Line(
             [](cairo_t* c) {
                 cairo_move_to(c, 36, 36);
                 cairo_line_to(c, 92, 92);
                 cairo_move_to(c, 92, 36);
                 cairo_line_to(c, 36, 92);
             },
             18)});
    Emit(out, "icon_sound_on",
         {Fill(Speaker), Line(
                             [](cairo_t* c) {
                                 cairo_new_sub_path(c);
                                 cairo_arc(c, 66, 64, 18, -0.9, 0.9);
                                 // Without a new subpath cairo would draw a line from the end of
                                 // the first arc to the start of this one.
                                 cairo_new_sub_path(c);
                                 cairo_arc(c, 66, 64, 36, -0.85, 0.85);
                             },
                             8)});
    Emit(out, "icon_sound_off",
         {Fill(Speaker), Line(
                             [](cairo_t* c) {
                                 cairo_move_to(c, 78, 48);
                                 cairo_line_to(c, 106, 80);
                                 cairo_move_to(c, 106, 48);
                                 cairo_line_to(c, 78, 80);
                             },
                             9)});
    Emit(out, "icon_music_on", {Fill(Note)});
    Emit(out, "icon_music_off",
         {Fill(Note), Line(
                          [](cairo_t* c) {
                              cairo_move_to(c, 20, 24);
                              cairo_line_to(c, 108, 108);
                          },
                          9)});
    Emit(out, "icon_vibration",
         {Fill(
              [](cairo_t* c) {
                  // The screen and the dot lie inside the body without touching each other, so
                  // even-odd opens both as holes.
                  RoundedRectPath(c, 42, 18, 44, 92, 10);
                  RoundedRectPath(c, 50, 28, 28, 64, 4);
                  CirclePath(c, 64, 100, 4);
              },
              true),
          Line(
              [](cairo_t* c) {
                  for (int side = -1; side <= 1; side += 2) {
                      // The side is -1 or 1, which mirrors the zigzag: x starts at 28 or 100 and
                      // swings outwards to 20 or 108.
                      const double x = 64 + side * 36;
                      cairo_move_to(c, x, 40);
                      cairo_line_to(c, x + side * 8, 50);
                      cairo_line_to(c, x, 60);
                      cairo_line_to(c, x + side * 8, 70);
                      cairo_line_to(c, x, 80);
                      cairo_line_to(c, x + side * 8, 90);
                  }
              },
              6)});
    // Sweeps 1.8 pi, or 324 degrees, leaving a gap near the top. The arrow head covers the start
    // of the arc, at about (79, 36), so moving or resizing either one means adjusting the other.
    auto restartArc = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 64, 66, 34, -M_PI * 0.35, M_PI * 1.45);
    };
    Emit(out, "icon_restart", {Line(restartArc, 14), Fill([](cairo_t* c) {
                                   cairo_move_to(c, 70, 14);
                                   cairo_line_to(c, 104, 30);
                                   cairo_line_to(c, 74, 52);
                                   cairo_close_path(c);
                               })});
    Emit(out, "icon_back",
         {Line(
              [](cairo_t* c) {
                  cairo_move_to(c, 100, 64);
                  cairo_line_to(c, 40, 64);
              },
              16),
          Line(
              [](cairo_t* c) {
                  cairo_move_to(c, 62, 36);
                  cairo_line_to(c, 32, 64);
                  cairo_line_to(c, 62, 92);
              },
              16)});
    Emit(out, "icon_arrow_left",
         {Line(
             [](cairo_t* c) {
                 cairo_move_to(c, 76, 30);
                 cairo_line_to(c, 44, 64);
                 cairo_line_to(c, 76, 98);
             },
             18)});
    // The left arrow mirrored: each x is 128 minus its counterpart, as 76 becomes 52 and 44
    // becomes 84. Change the two together.
    Emit(out, "icon_arrow_right",
         {Line(
             [](cairo_t* c) {
                 cairo_move_to(c, 52, 30);
                 cairo_line_to(c, 84, 64);
                 cairo_line_to(c, 52, 98);
             },
             18)});
    Emit(out, "icon_lock",
         {Line(
              [](cairo_t* c) {
                  cairo_new_sub_path(c);
                  // Angles grow clockwise on screen because y points down, so pi to 2 pi is the
                  // upper half. The legs end at 60, below the body's top edge at 56, so the body
                  // hides their ends.
                  cairo_arc(c, 64, 50, 22, M_PI, 2 * M_PI);
                  cairo_line_to(c, 86, 60);
                  cairo_move_to(c, 42, 60);
                  cairo_line_to(c, 42, 50);
              },
              11),
          Fill(
              [](cairo_t* c) {
                  RoundedRectPath(c, 28, 56, 72, 54, 12);
                  CirclePath(c, 64, 78, 8);
                  RoundedRectPath(c, 60, 80, 8, 18, 3);
              },
              true)});
    Emit(out, "icon_ad",
         {Fill(
              [](cairo_t* c) {
                  RoundedRectPath(c, 16, 28, 96, 68, 14);
                  // The triangle lies wholly inside the panel, so even-odd leaves it open.
                  cairo_move_to(c, 54, 44);
                  cairo_line_to(c, 54, 80);
                  cairo_line_to(c, 82, 62);
                  cairo_close_path(c);
              },
              true),
          Line(
              [](cairo_t* c) {
                  cairo_move_to(c, 44, 108);
                  cairo_line_to(c, 84, 108);
              },
              8)});
    Emit(out, "icon_plus",
         {Line(
             [](cairo_t* c) {
                 cairo_move_to(c, 64, 30);
                 cairo_line_to(c, 64, 98);
                 cairo_move_to(c, 30, 64);
                 cairo_line_to(c, 98, 64);
             },
             20)});
    Emit(out, "icon_check",
         {Line(
             [](cairo_t* c) {
                 cairo_move_to(c, 30, 66);
                 cairo_line_to(c, 54, 90);
                 cairo_line_to(c, 100, 40);
             },
             18)});
    Emit(out, "icon_games", {Fill([](cairo_t* c) {
             RoundedRectPath(c, 22, 22, 38, 38, 10);
             RoundedRectPath(c, 68, 22, 38, 38, 10);
             RoundedRectPath(c, 22, 68, 38, 38, 10);
             CirclePath(c, 87, 87, 20);
         })});
    Emit(out, "icon_account", {Fill([](cairo_t* c) {
             CirclePath(c, 64, 44, 22);
             cairo_new_sub_path(c);
             cairo_move_to(c, 22, 108);
             // The curves meet at (64, 70) with control points at the same height, so the shoulder
             // line has no kink there. Closing the path draws the flat base.
             cairo_curve_to(c, 22, 78, 42, 70, 64, 70);
             cairo_curve_to(c, 86, 70, 106, 78, 106, 108);
             cairo_close_path(c);
         })});
    Emit(out, "icon_language",
         {Line(
             [](cairo_t* c) {
                 CirclePath(c, 64, 64, 42);
                 // Shares the circle's centre and its vertical radius of 42, so it touches the
                 // circle at top and bottom. The line below spans 64 - 42 to 64 + 42, ending on
                 // the circle as well.
                 EllipsePath(c, 64, 64, 18, 42);
                 cairo_move_to(c, 22, 64);
                 cairo_line_to(c, 106, 64);
             },
             8)});
    // The dot ends at 41 and the bar starts at 50. That gap of 9 is less than the 11 pixels of ink
    // from both sides, so the two share one dark silhouette.
    Emit(out, "icon_info", {Fill([](cairo_t* c) {
             CirclePath(c, 64, 30, 11);
             RoundedRectPath(c, 54, 50, 20, 58, 8);
         })});
}

}  // namespace mg::assetgen
