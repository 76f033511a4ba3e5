#pragma once
#include "Color.h"
#include "Image.h"

#include <cairo.h>

#include <functional>

namespace mg::assetgen {

// Builds a path on the context; used so one shape can be shadowed, outlined and filled alike.
using PathFn = std::function<void(cairo_t*)>;

void SetColor(cairo_t* cr, Color c);
void AddStop(cairo_pattern_t* p, double offset, Color c);

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void CirclePath(cairo_t* cr, double cx, double cy, double r);
// A star of `points` tips; rotation in radians (0 = a tip straight up).
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0);
// A 4-point sparkle with concave sides.
void SparklePath(cairo_t* cr, double cx, double cy, double r, double waist = 0.22);
// Heart-free droplet pointing up, tip at (cx, cy - h/2).
void DropletPath(cairo_t* cr, double cx, double cy, double w, double h);

// Vertical linear gradient from `top` (at y0) to `bottom` (at y1); the caller fills with it.
void FillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom,
                  bool preserve = false);
// Radial gradient fill centred at (cx, cy) out to radius r.
void FillRadial(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer,
                bool preserve = false);

// Paints a soft shadow of the path: filled in `c`, blurred by `blur` px, offset by (dx, dy).
void SoftShadow(Image& img, const PathFn& path, double dx, double dy, double blur, Color c);
// Paints a soft glow (the path stroked with width `width` and blurred) in colour c.
void SoftGlow(Image& img, const PathFn& path, double width, double blur, Color c);

// Glossy top highlight: a white band clipped to the path, fading downwards from y0 to y1.
void GlossBand(cairo_t* cr, const PathFn& clip, double x, double y, double w, double h, double r,
               double alpha);

// Stroke the current path with width w in colour c, keeping the path.
void StrokeKeep(cairo_t* cr, Color c, double w);

}  // namespace mg::assetgen
