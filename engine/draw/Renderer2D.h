#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/Math.h"
#include "draw/Sprite.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct TextStyle {
    float FontSize = 36.0f;  // pixels on screen
    Color TextColor = Color::White();
    TextAlign Align = TextAlign::Center;
    TextVAlign VAlign = TextVAlign::Middle;
    bool Bold = false;
    bool WordWrap = true;
    Color OutlineColor = Color::Clear();  // alpha 0: no outline
    float OutlineWidth = 0.0f;
};

// Immediate-mode drawing in screen pixels (origin top-left, y down; a Rect here has x, y at its
// top-left corner), as the interface and the
// sprite renderers issue it during the render phase. Implemented by the SDL backend and by a
// recording backend for tests. Nothing here allocates per call once the text cache is warm.
class Renderer2D {
  public:
    virtual ~Renderer2D() = default;

    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    // Draws the sprite into dst rotated by rotationDegrees (counter-clockwise) about the dst
    // rectangle's point at `pivot` (fractions of dst, y down). Sliced sprites keep their borders
    // (drawn at SliceScale screen pixels per source pixel, shrunk when dst is too small for them).
    // A negative dst width or height mirrors the picture; the rectangle then spans x + width .. x.
    // An invalid sprite, or one whose texture is gone, draws nothing.
    virtual void DrawSprite(const Sprite& sprite, const Rect& dst, Color color,
                            float rotationDegrees = 0.0f, Vector2 pivot = {0.5f, 0.5f}) = 0;
    // Draws only the filled part (fill 0..1) by the given method.
    virtual void DrawSpriteFilled(const Sprite& sprite, const Rect& dst, Color color,
                                  FillMethod method, float fill) = 0;
    virtual void FillRect(const Rect& dst, Color color) = 0;
    // Text laid out in dst; supports line breaks and the <size=N> tag (N in pixels of the
    // reference layout, scaled by sizeScale).
    virtual void DrawText(std::string_view text, const Rect& dst, const TextStyle& style,
                          float sizeScale = 1.0f) = 0;
    // Width and height the text would take with the given style and wrap width (0 = no wrap).
    virtual Vector2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth,
                                float sizeScale = 1.0f) = 0;
    // Clipping for scroll views; nested clips intersect.
    virtual void PushClip(const Rect& screenRect) = 0;
    virtual void PopClip() = 0;
    // The pictures about to be drawn (texture ids, repeats allowed): a device that reads picture
    // files on first draw may read those it has not yet read together, on several threads.
    virtual void PreparePictures(std::span<const std::uint32_t> textureIds) {}

    // Screen pixels per source pixel for the borders of sliced sprites: the canvas scale of the
    // reference layout. 1 until set; values <= 0 reset it to 1.
    void SetSliceScale(float scale) { _sliceScale = scale > 0.0f ? scale : 1.0f; }
    float SliceScale() const { return _sliceScale; }

  protected:
    float _sliceScale = 1.0f;
};

}  // namespace eng
