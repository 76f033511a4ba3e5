/*
 * Drawing helpers on top of Cairo. The path builders append a closed shape to the context's
 * current path and leave painting to the caller, while the fill helpers paint that path and drop
 * it unless told to preserve it. The shadow and glow effects instead take a path function, replay
 * it on a scratch image, blur that and composite it onto the target.
 */
#include "Paint.h"

#include <cmath>

namespace mg::assetgen {

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.R, c.G, c.B, c.A);
}

void AddStop(cairo_pattern_t* p, double offset, Color c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.R, c.G, c.B, c.A);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so that opposite corners cannot overlap: a 100 by
    // 20 box with r = 30 gets r = 10 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Restoring the matrix before any painting keeps a later stroke evenly wide, as the path points
// are already transformed. Neither radius may be zero, since Cairo rejects a scale that cannot be
// inverted.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, so five points give ten vertices 36 degrees apart. The
        // quarter turn back puts the first tip at the top, as y grows downwards.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void SparklePath(cairo_t* cr, double cx, double cy, double r, double waist) {
    cairo_new_sub_path(cr);
    // A smaller waist pulls the control points towards the centre and makes the arms thinner. With
    // r = 100 and 0.22, the curves bend around points 22 and 6.6 from the axes.
    const double w = r * waist;
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + w * 0.3, cy - w, cx + w, cy - w * 0.3, cx + r, cy);
    cairo_curve_to(cr, cx + w, cy + w * 0.3, cx + w * 0.3, cy + w, cx, cy + r);
    cairo_curve_to(cr, cx - w * 0.3, cy + w, cx - w, cy + w * 0.3, cx - r, cy);
    cairo_curve_to(cr, cx - w, cy - w * 0.3, cx - w * 0.3, cy - w, cx, cy - r);
    cairo_close_path(cr);
}

void DropletPath(cairo_t* cr, double cx, double cy, double w, double h) {
    const double r = w / 2;
    const double by = cy + h / 2 - r;  // centre of the round bottom
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - h / 2);
    cairo_curve_to(cr, cx + r * 0.35, by - r * 1.2, cx + r, by - r * 0.7, cx + r, by);
    // With y pointing down, the sweep from 0 to pi passes through the bottom.
    cairo_arc(cr, cx, by, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, by - r * 0.7, cx - r * 0.35, by - r * 1.2, cx, cy - h / 2);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours can be released here.
    cairo_pattern_destroy(p);
}

void FillRadial(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer,
                bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(p, 0, inner);
    AddStop(p, 1, outer);
    cairo_set_source(cr, p);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Call it before painting the shape, so the shadow lies beneath. The path runs on the scratch
// context, where the target's current transform does not apply.
void SoftShadow(Image& img, const PathFn& path, double dx, double dy, double blur, Color c) {
    Image tmp(img.Width(), img.Height());
    cairo_t* t = tmp.Cr();
    cairo_translate(t, dx, dy);
    path(t);
    SetColor(t, c);
    cairo_fill(t);
    tmp.Blur(blur);
    cairo_t* cr = img.Cr();
    cairo_save(cr);
    // The scratch image matches the target pixel for pixel, so it is painted without the caller's
    // transform. A clip set on the target still applies.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, tmp.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void SoftGlow(Image& img, const PathFn& path, double width, double blur, Color c) {
    Image tmp(img.Width(), img.Height());
    cairo_t* t = tmp.Cr();
    path(t);
    SetColor(t, c);
    // The stroke straddles the outline, so half the width glows inwards and half outwards.
    cairo_set_line_width(t, width);
    cairo_stroke(t);
    tmp.Blur(blur);
    cairo_t* cr = img.Cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, tmp.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Expects no pending path on `cr`, because it would join the clip. The save and restore pair lifts
// the clip again afterwards. An alpha of 0.5 fades to 0.075 at the bottom of the band.
void GlossBand(cairo_t* cr, const PathFn& clip, double x, double y, double w, double h, double r,
               double alpha) {
    cairo_save(cr);
    clip(cr);
    cairo_clip(cr);
    RoundedRectPath(cr, x, y, w, h, r);
    FillVertical(cr, y, y + h, WithAlpha(WHITE, alpha), WithAlpha(WHITE, alpha * 0.15));
    cairo_restore(cr);
}

// The colour and line width stay set on the context afterwards.
void StrokeKeep(cairo_t* cr, Color c, double w) {
    SetColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke_preserve(cr);
}

}  // namespace mg::assetgen
