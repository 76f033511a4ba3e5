#pragma once
#include "Color.h"

#include <cairo.h>

namespace mg::assetgen {

class AssetWriter;
class Image;

// The body colour of a rank (the rainbow top rank reports its outline-friendly mid tone).
Color SphereBaseColor(int rank);
// Draws a whole sphere of `rank` centred at (cx, cy) with body radius r. face 0 = no face, 1..3 =
// states.
void DrawSphere(Image& img, int rank, int face, double cx, double cy, double r);
// Only the face of state `face` (cheeks, eyes, mouth) of a sphere so placed, on nothing.
void DrawFeatures(Image& img, int rank, int face, double cx, double cy, double r);
// Draws mouth shape m (0 smile, 1 open grin, 2 "o", 3 wobbly frown) centred at (cx, cy); s = sphere
// radius / 114.
void DrawMouth(cairo_t* cr, int m, double cx, double cy, double s, Color ink);

// sphere_<rank>_body, sphere_<rank>_face_<1..3>, eyes_<1..3>, mouth_<0..3>.
void GenerateSpheres(AssetWriter& out);

}  // namespace mg::assetgen
