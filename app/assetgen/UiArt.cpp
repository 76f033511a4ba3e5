/*
 * Paints the interface sprites with cairo and hands each one to the AssetWriter. Every sprite gets
 * an Image of its own, where layers go down from back to front: shadow, fill, outline, then
 * highlights where there are any. Stretchable pieces also carry a slice border, whose numbers
 * depend on the shape coordinates used just before, so the two must change together. RaisedButton
 * is the shared painter behind the buttons and the booster slot.
 */
#include "UiArt.h"

#include "AssetWriter.h"
#include "Image.h"
#include "Paint.h"

#include <cmath>

namespace mg::assetgen {

namespace {

struct NamedColor {
    const char* Name;
    std::uint32_t Rgb;
};
const NamedColor BUTTON_COLORS[] = {{"green", 0x5CCF3A}, {"blue", 0x3AA2FF}, {"orange", 0xFF9A1E},
                                    {"red", 0xFF4B5C},   {"grey", 0xA6B0CC}, {"purple", 0x9A5CFF},
                                    {"yellow", 0xFFC928}};

SpriteOptions Border(int l, int t, int r, int b) {
    SpriteOptions o;
    // The order is left, top, right, bottom, in pixels measured inward from the image edges.
    o.Border = std::array<int, 4>{l, t, r, b};
    return o;
}

void Buttons(AssetWriter& out) {
    for (const auto& c : BUTTON_COLORS) {
        {
            Image img(240, 128);
            RaisedButton(img, 6, 4, 228, 112, 44, Hex(c.Rgb), 12);
            // The left corner ends at x 6 + 44 = 50, so a 52 px slice holds it whole, and likewise
            // on the right. Between them 240 - 104 = 136 px are left to stretch.
            SpriteOptions o = Border(52, 46, 52, 58);
            // The face (without lip) spans y 4..104: centre labels at y 54 of 128.
            o.Extra = {{"content_center_y", 54}};
            out.Sprite(std::string("ui_button_") + c.Name, "ui", img, o);
        }
        {
            Image img(144, 152);
            // Radius 66 is half of the width 132, so no straight stretch remains along the top.
            // The face runs from y 4 to 132, which puts its centre at the 68 given below.
            RaisedButton(img, 6, 4, 132, 140, 66, Hex(c.Rgb), 12);
            SpriteOptions o;
            o.Extra = {{"content_center_y", 68}};
            out.Sprite(std::string("ui_button_round_") + c.Name, "ui", img, o);
        }
    }
}

void Panels(AssetWriter& out) {
    {
        Image img(256, 256);
        cairo_t* cr = img.Cr();
        // One lambda supplies the path for both the shadow and the panel, so the two cannot drift
        // apart.
        auto shape = [](cairo_t* c) { RoundedRectPath(c, 12, 8, 232, 232, 48); };
        SoftShadow(img, shape, 0, 8, 10, Hex(0x1A1040, 0.35));
        shape(cr);
        // The outline below adds no path of its own: it strokes the one this fill leaves in place,
        // which is why the last argument is true.
        FillVertical(cr, 8, 240, Hex(0xFFFBF3), Hex(0xFFE9D2), true);
        SetColor(cr, UI_INK);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // Inner bevel: light line below the top edge, warm line above the bottom.
        RoundedRectPath(cr, 20, 16, 216, 216, 40);
        SetColor(cr, WithAlpha(Hex(0xE7BE96), 0.7));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // From 60 to 196 is the straight part of the inner outline's top edge (20 + 40 to 236 -
        // 40), so the light line stops where the corners begin.
        cairo_move_to(cr, 60, 18);
        cairo_line_to(cr, 196, 18);
        SetColor(cr, WithAlpha(WHITE, 0.95));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The widest corner needs 64 px, at the bottom: 16 px of margin plus radius 48. A border
        // of 72 clears it and leaves a 112 px middle.
        out.Sprite("ui_panel", "ui", img, Border(72, 72, 72, 72));
    }
    {
        // Inset well inside a panel (lists, score box).
        Image img(128, 128);
        cairo_t* cr = img.Cr();
        RoundedRectPath(cr, 4, 4, 120, 120, 28);
        FillVertical(cr, 4, 124, Hex(0xEBCDAE), Hex(0xF6E2CB), true);
        cairo_save(cr);
        // The stroke is centred on the edge of the well, so the clip cuts off its outer half and
        // about 5 px of shade remain inside. The save and restore pair keeps the clip from
        // outliving this step.
        cairo_clip_preserve(cr);
        SetColor(cr, WithAlpha(Hex(0xB5835A), 0.45));
        cairo_set_line_width(cr, 10);
        cairo_translate(cr, 0, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        out.Sprite("ui_panel_inset", "ui", img, Border(36, 36, 36, 36));
    }
    {
        // Dark translucent card for toasts and overlays.
        Image img(192, 192);
        cairo_t* cr = img.Cr();
        RoundedRectPath(cr, 6, 6, 180, 180, 40);
        FillVertical(cr, 6, 186, Hex(0x2C2466, 0.88), Hex(0x1C1648, 0.92), true);
        SetColor(cr, WithAlpha(WHITE, 0.35));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        out.Sprite("ui_panel_dark", "ui", img, Border(56, 56, 56, 56));
    }
    {
        // Pill counter (coins, level) on the HUD.
        Image img(224, 88);
        cairo_t* cr = img.Cr();
        // Radius 36 is half of the height 72, giving half-round ends. They finish 6 + 36 = 42 px
        // in, inside the 44 px side slices.
        RoundedRectPath(cr, 6, 8, 212, 72, 36);
        FillVertical(cr, 8, 80, Hex(0x2C2466, 0.75), Hex(0x1C1648, 0.8), true);
        SetColor(cr, WithAlpha(WHITE, 0.55));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        out.Sprite("ui_pill", "ui", img, Border(44, 40, 44, 40));
    }
    {
        // Booster slot: a light raised card that holds a booster icon.
        Image img(176, 184);
        // With a lip of 12 the face covers y 4 to 164, hence the content centre at 84.
        RaisedButton(img, 6, 4, 164, 172, 44, Hex(0xF4F0FF), 12);
        SpriteOptions o = Border(52, 48, 52, 60);
        o.Extra = {{"content_center_y", 84}};
        out.Sprite("ui_slot", "ui", img, o);
    }
}

// Draws the tails first and the band afterwards, because the band (x 56 to 344) has to cover the
// inner ends of the tails, which reach x 78. All shades derive from `base`, so one colour sets the
// whole ribbon.
void Ribbon(AssetWriter& out, const char* name, Color base) {
    const int w = 400, h = 136;
    Image img(w, h);
    cairo_t* cr = img.Cr();
    const Color ink = Ink(base), dark = Mix(base, ink, 0.45);
    // Tails behind the band.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        if (side == 1) {
            // Mirrors the drawing about the middle: x becomes 400 - x, so the tail at 8 to 78
            // lands at 392 to 322 and one set of coordinates serves both sides.
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 8, 44);
        cairo_line_to(cr, 78, 44);
        cairo_line_to(cr, 78, 118);
        cairo_line_to(cr, 8, 118);
        // The notch lies halfway down the outer edge: (44 + 118) / 2 = 81.
        cairo_line_to(cr, 30, 81);
        cairo_close_path(cr);
        // Stroking before filling lets the fill cover the inner half of the 6 px line, so about 3
        // px of outline show outside the shape.
        StrokeKeep(cr, ink, 6);
        FillVertical(cr, 44, 118, dark, Mix(dark, ink, 0.3));
        // Fold triangle.
        cairo_move_to(cr, 58, 104);
        // The triangle hangs from y 104, the lower edge of the band, and so stays visible once the
        // band is painted.
        cairo_line_to(cr, 78, 118);
        cairo_line_to(cr, 78, 104);
        cairo_close_path(cr);
        SetColor(cr, Mix(base, ink, 0.7));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    auto band = [&](cairo_t* c) { RoundedRectPath(c, 56, 16, w - 112, 88, 16); };
    band(cr);
    StrokeKeep(cr, ink, 6);
    FillVertical(cr, 16, 104, Lit(base, 0.3), base);
    GlossBand(cr, band, 62, 22, w - 124, 30, 12, 0.4);
    // Zero top and bottom borders leave only side slices. Each 112 px slice holds a whole tail and
    // the rounded end of the band, so neither is distorted when the ribbon widens.
    out.Sprite(name, "ui", img, Border(112, 0, 112, 0));
}

void Bars(AssetWriter& out) {
    {
        Image img(256, 64);
        cairo_t* cr = img.Cr();
        RoundedRectPath(cr, 4, 6, 248, 52, 26);
        FillVertical(cr, 6, 58, Hex(0x1E1850), Hex(0x3A3080), true);
        SetColor(cr, WHITE);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        RoundedRectPath(cr, 12, 14, 232, 10, 5);
        SetColor(cr, WithAlpha(BLACK, 0.25));
        cairo_fill(cr);
        // The half-round end finishes at 4 + 26 = 30 px, within the 32 px slice.
        out.Sprite("ui_bar_frame", "ui", img, Border(32, 28, 32, 28));
    }
    const struct {
        const char* Name;
        // A is the colour at the top and B the one at the bottom; the outline is derived from B.
        std::uint32_t A, B;
    } fills[] = {{"ui_bar_fill", 0xC6F53A, 0x4FC72E},
                 {"ui_bar_fill_blue", 0x7FE0FF, 0x2F8CFF},
                 {"ui_bar_fill_orange", 0xFFE45A, 0xFF8A1E}};
    for (const auto& f : fills) {
        Image img(256, 40);
        cairo_t* cr = img.Cr();
        auto shape = [](cairo_t* c) { RoundedRectPath(c, 2, 2, 252, 36, 18); };
        shape(cr);
        FillVertical(cr, 2, 38, Hex(f.A), Hex(f.B), true);
        SetColor(cr, WithAlpha(Ink(Hex(f.B)), 0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        RoundedRectPath(cr, 12, 7, 232, 9, 4.5);
        SetColor(cr, WithAlpha(WHITE, 0.6));
        cairo_fill(cr);
        // The end cap finishes exactly at the slice edge, 2 + 18 = 20, so changing the radius or
        // the margin means changing this border too.
        out.Sprite(f.Name, "ui", img, Border(20, 18, 20, 18));
    }
    {
        Image img(96, 96);
        cairo_t* cr = img.Cr();
        // The centre is 2 px above the middle of the image, leaving more room below for the
        // shadow, which drops 5 px.
        auto knob = [](cairo_t* c) { CirclePath(c, 48, 46, 36); };
        SoftShadow(img, knob, 0, 5, 6, Hex(0x1A1040, 0.4));
        knob(cr);
        FillVertical(cr, 10, 82, WHITE, Hex(0xDCD8F5), true);
        SetColor(cr, UI_INK);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        CirclePath(cr, 48, 46, 16);
        FillVertical(cr, 30, 62, Hex(0xFFE36A), Hex(0xFFA41E), true);
        SetColor(cr, WithAlpha(Hex(0xB35A00), 0.8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        out.Sprite("ui_slider_knob", "ui", img, {});
    }
}

void ToggleTrack(Image& img, bool on) {
    cairo_t* cr = img.Cr();
    const Color base = on ? Hex(0x5CCF3A) : Hex(0x9AA3C4);
    RoundedRectPath(cr, 6, 8, 164, 80, 40);
    // The darker shade is at the top and the plain colour at the bottom, the reverse of a raised
    // button, so the track looks sunken.
    FillVertical(cr, 8, 88, Mix(base, Ink(base), 0.35), base, true);
    SetColor(cr, Ink(base));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    RoundedRectPath(cr, 16, 16, 144, 16, 8);
    SetColor(cr, WithAlpha(BLACK, 0.18));
    cairo_fill(cr);
}

// Everything is placed relative to (cx, cy), so the same knob fits both the finished toggles and
// the separate knob sprite. The image must leave room for radius 32 plus the outline and the
// shadow below.
void ToggleKnob(Image& img, double cx, double cy) {
    cairo_t* cr = img.Cr();
    auto knob = [&](cairo_t* c) { CirclePath(c, cx, cy, 32); };
    SoftShadow(img, knob, 0, 4, 5, Hex(0x1A1040, 0.35));
    knob(cr);
    FillVertical(cr, cy - 32, cy + 32, WHITE, Hex(0xE2DEF7), true);
    SetColor(cr, UI_INK);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    EllipsePath(cr, cx - 8, cy - 14, 12, 6);
    SetColor(cr, WithAlpha(WHITE, 0.9));
    cairo_fill(cr);
}

void Toggles(AssetWriter& out) {
    for (int on = 0; on <= 1; ++on) {
        Image track(176, 96);
        ToggleTrack(track, on);
        out.Sprite(on ? "ui_toggle_track_on" : "ui_toggle_track_off", "ui", track, {});
        Image full(176, 96);
        ToggleTrack(full, on);
        // The track spans x 6 to 170 with its middle at 88, and the knob sits 40 px to either side
        // of that.
        ToggleKnob(full, on ? 128 : 48, 47);
        out.Sprite(on ? "ui_toggle_on" : "ui_toggle_off", "ui", full, {});
    }
    Image knob(80, 80);
    ToggleKnob(knob, 40, 38);
    out.Sprite("ui_toggle_knob", "ui", knob, {});
}

void Badges(AssetWriter& out) {
    const struct {
        const char* Name;
        std::uint32_t Rgb;
    } badges[] = {{"ui_badge", 0xFF3F5A}, {"ui_badge_green", 0x4FC72E}};
    for (const auto& b : badges) {
        Image img(64, 64);
        cairo_t* cr = img.Cr();
        // The 5 px ring reaches radius 28.5, which still fits the half width of 32.
        CirclePath(cr, 32, 32, 26);
        FillVertical(cr, 6, 58, Lit(Hex(b.Rgb), 0.3), Hex(b.Rgb), true);
        SetColor(cr, WHITE);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        EllipsePath(cr, 26, 20, 10, 5);
        SetColor(cr, WithAlpha(WHITE, 0.55));
        cairo_fill(cr);
        out.Sprite(b.Name, "ui", img, {});
    }
}

void TutorialBits(AssetWriter& out) {
    {
        // Highlight frame: glowing golden rounded frame with a clear middle.
        Image img(256, 256);
        cairo_t* cr = img.Cr();
        auto frame = [](cairo_t* c) { RoundedRectPath(c, 28, 28, 200, 200, 40); };
        // The glow goes down first so that the frame lines stay crisp on top of it.
        SoftGlow(img, frame, 16, 10, Hex(0xFFE45A, 0.9));
        frame(cr);
        SetColor(cr, Hex(0x8A4A00));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        // cairo_stroke used up the path, so it is built again. The 7 px gold line over the 12 px
        // brown one leaves 2.5 px of brown on each side.
        frame(cr);
        SetColor(cr, Hex(0xFFD83A));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        out.Sprite("ui_highlight", "ui", img, Border(72, 72, 72, 72));
    }
    {
        // Speech bubble with a tail at the lower left (inside the corner slice, so it survives
        // stretching).
        Image img(256, 200);
        cairo_t* cr = img.Cr();
        // The tail starts inside the body and overlaps it, so the two read as one outline once
        // filled.
        auto bubble = [](cairo_t* c) {
            RoundedRectPath(c, 10, 8, 236, 140, 40);
            cairo_new_sub_path(c);
            // Same winding as the rounded rectangle, so the union fills solid.
            cairo_move_to(c, 74, 140);
            cairo_curve_to(c, 64, 168, 44, 186, 14, 190);
            cairo_curve_to(c, 24, 180, 36, 160, 36, 130);
            cairo_close_path(c);
        };
        SoftShadow(img, bubble, 0, 5, 6, Hex(0x1A1040, 0.3));
        bubble(cr);
        SetColor(cr, UI_INK);
        cairo_set_line_width(cr, 10);
        // The stroke must come before the white fill. It also runs along the edges where body and
        // tail overlap, and the fill then paints over those inner lines, leaving about 5 px of ink
        // around the joined shape.
        cairo_stroke_preserve(cr);
        SetColor(cr, WHITE);
        cairo_fill(cr);
        // The tail ends at x 74 and begins at y 130. The left slice of 80 and the bottom slice of
        // 72, which starts at y 128, contain it.
        out.Sprite("ui_bubble", "ui", img, Border(80, 56, 56, 72));
    }
}

}  // namespace

void RaisedButton(Image& img, double x, double y, double w, double h, double radius, Color base,
                  double lip) {
    cairo_t* cr = img.Cr();
    const Color ink = Ink(base);
    auto whole = [&](cairo_t* c) { RoundedRectPath(c, x, y, w, h, radius); };
    // The face is shorter than the whole by `lip`, and the strip it leaves uncovered is the
    // visible lip. A height of 112 with lip 12 gives a face of 100.
    auto face = [&](cairo_t* c) { RoundedRectPath(c, x, y, w, h - lip, radius); };
    SoftShadow(img, whole, 0, 5, 5, Hex(0x140C3A, 0.35));
    whole(cr);
    SetColor(cr, Mix(base, ink, 0.5));
    cairo_fill(cr);
    face(cr);
    FillVertical(cr, y, y + h - lip, Lit(base, 0.42), base);
    // Lower inner shade gives the face some belly.
    cairo_save(cr);
    face(cr);
    // The shade below is a plain rectangle, so the clip keeps it out of the rounded corners. Its
    // alpha starts at 0, so no edge shows where it begins, 55% of the way down the face.
    cairo_clip(cr);
    cairo_rectangle(cr, x, y + (h - lip) * 0.55, w, (h - lip) * 0.45);
    FillVertical(cr, y + (h - lip) * 0.55, y + h - lip, WithAlpha(Mix(base, ink, 0.2), 0),
                 WithAlpha(Mix(base, ink, 0.2), 0.5));
    cairo_restore(cr);
    // The gloss inset grows with the radius: 44 gives 9.68. Below a radius of about 32 the minimum
    // of 7 applies.
    const double inset = std::max(7.0, radius * 0.22);
    GlossBand(cr, face, x + inset, y + inset * 0.7, w - 2 * inset, (h - lip) * 0.42, radius - inset,
              0.55);
    // Sparkle of gloss in the upper left corner.
    EllipsePath(cr, x + radius * 0.75, y + radius * 0.45, std::max(4.0, radius * 0.16),
                std::max(3.0, radius * 0.1));
    SetColor(cr, WithAlpha(WHITE, 0.9));
    cairo_fill(cr);
    // The outline comes last to cover the edges of every layer beneath. Half of its 6 px falls
    // outside the rectangle, so callers must leave at least 3 px of margin, and more below for the
    // shadow.
    whole(cr);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void GenerateUi(AssetWriter& out) {
    Buttons(out);
    Panels(out);
    // Ribbon takes its name and colour from here, so another colour needs only another call.
    Ribbon(out, "ui_ribbon_blue", Hex(0x5A7CFF));
    Ribbon(out, "ui_ribbon_red", Hex(0xFF4F6A));
    Bars(out);
    Toggles(out);
    Badges(out);
    TutorialBits(out);
}

}  // namespace mg::assetgen
