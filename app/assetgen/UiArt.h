#pragma once
#include "Color.h"

namespace mg::assetgen {

class AssetWriter;
class Image;

// A glossy raised button face with a darker lip below, outlined in the colour's ink, with a soft
// shadow. (x, y, w, h) is the whole button including the lip.
void RaisedButton(Image& img, double x, double y, double w, double h, double radius, Color base,
                  double lip);

// Buttons (ui_button_<colour>, ui_button_round_<colour>), panels, ribbons, bars, slider, toggles,
// badges, the tutorial highlight and speech bubble.
void GenerateUi(AssetWriter& out);

}  // namespace mg::assetgen
