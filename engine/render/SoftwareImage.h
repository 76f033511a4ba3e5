#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// How one draw maps a source region onto the screen, in whole pixels, for baking.
struct BakeRequest {
    int SrcX = 0;
    int SrcY = 0;
    int SrcWidth = 0;
    int SrcHeight = 0;
    int DstWidth = 0;  // size of the drawn rectangle before rotation
    int DstHeight = 0;
    float RotationDegrees = 0.0f;  // counter-clockwise on screen, about the pivot
    float PivotX = 0.5f;           // fractions of the drawn rectangle, y down
    float PivotY = 0.5f;
    bool FlipX = false;
    bool FlipY = false;
    std::uint8_t Tint[4] = {255, 255, 255, 255};
};

// A baked picture: premultiplied ARGB8888 rows, and where its top-left corner lies relative to
// the pivot point on screen (to the drawn rectangle's corner when unrotated).
struct BakedPixels {
    int Width = 0;
    int Height = 0;
    int OffsetX = 0;
    int OffsetY = 0;
    std::vector<std::uint32_t> Argb;
};

// A picture kept in memory for the software renderer, which blends quickly only when it copies
// pixels one to one. Draws that scale, rotate or tint are baked once into a new picture of the
// exact screen size and then copied. Keeps premultiplied half-size levels so that shrinking
// filters properly.
class SoftwareImage {
  public:
    // rgba: straight-alpha R, G, B, A bytes, rows of `pitch` bytes. Levels bigger than a screen
    // of screenWidth x screenHeight needs (0: no limit) are not kept: a picture drawn larger than
    // the screen is drawn from the biggest level kept.
    // A picture only ever drawn at its own size (a rendered label) keeps no smaller levels.
    SoftwareImage(const std::uint8_t* rgba, int width, int height, int pitch, int screenWidth = 0,
                  int screenHeight = 0, bool smallerLevels = true);

    // The picture's own size, in which source rectangles are given.
    int Width() const { return _width; }
    int Height() const { return _height; }
    std::size_t ByteSize() const;

    void Bake(const BakeRequest& request, BakedPixels& out) const;

  private:
    struct Level {
        int Width;
        int Height;
        std::vector<std::uint32_t> Pixels;  // premultiplied, R in the low byte
    };
    std::vector<Level> _levels;
    int _width = 0;
    int _height = 0;
    // Levels dropped at the top: _levels[0] is level _dropped of the whole pyramid.
    std::size_t _dropped = 0;
};

}  // namespace eng
