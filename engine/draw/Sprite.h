#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Math.h"

namespace eng {

struct SpriteParts;

// A picture (or part of one) to draw. TextureId refers to a texture owned by the renderer backend;
// sprites are plain values and cheap to copy.
struct Sprite {
    std::string Name;
    std::uint32_t TextureId = 0;
    // Source rectangle in texture pixels (y down, origin top-left).
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    // Pivot as a fraction of the size (0.5, 0.5 = centre; y up).
    Vector2 Pivot{0.5f, 0.5f};
    // Pixels per world unit when drawn by a sprite renderer.
    float PixelsPerUnit = 100.0f;
    // 9-slice borders in source pixels (left, bottom, right, top); zero = not sliced.
    float BorderLeft = 0.0f;
    float BorderBottom = 0.0f;
    float BorderRight = 0.0f;
    float BorderTop = 0.0f;

    // A picture that turns only in part (a glossy ball whose light stays where the lamp is while
    // its face turns): drawn turned, it is drawn as these two pieces instead. Null for most.
    std::shared_ptr<const SpriteParts> Parts;

    bool IsValid() const { return TextureId != 0 && Width > 0 && Height > 0; }
    bool IsSliced() const {
        return BorderLeft > 0 || BorderRight > 0 || BorderTop > 0 || BorderBottom > 0;
    }
};

// The pieces of a picture that turns only in part: Upright covers the whole picture and is never
// turned; Turning covers the frame (source pixels of the whole picture, y down) and turns about
// the whole picture's pivot.
struct SpriteParts {
    Sprite Upright;
    Sprite Turning;
    int FrameX = 0;
    int FrameY = 0;
    int FrameWidth = 0;
    int FrameHeight = 0;
};

}  // namespace eng
