#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "draw/Renderer2D.h"

namespace eng {

// One frame's drawing, recorded instead of drawn: what the frame would put on screen, to be
// compared with the frame before (nothing changed: nothing to draw; a few things changed: only
// their area) and then played onto the real device. Screen size and text measures come from
// the device. Recording allocates nothing once the lists have grown to a frame's size.
class DrawList : public Renderer2D {
  public:
    explicit DrawList(Renderer2D& device);

    void Clear();
    // Whether both lists draw the same things the same way.
    bool SameAs(const DrawList& other) const;
    // The screen area (whole pixels, within the screen) that differs from `previous`: the
    // union of the old and new bounds of every draw that changed, appeared or went, or the
    // whole screen when a clip did. Empty when nothing differs.
    Rect Damage(const DrawList& previous) const;
    // Draws the list onto the device.
    void Replay(Renderer2D& device) const;
    std::size_t Size() const { return _commands.size(); }

    int ScreenWidth() const override;
    int ScreenHeight() const override;
    void DrawSprite(const Sprite& sprite, const Rect& dst, Color color,
                    float rotationDegrees = 0.0f, Vector2 pivot = {0.5f, 0.5f}) override;
    void DrawSpriteFilled(const Sprite& sprite, const Rect& dst, Color color, FillMethod method,
                          float fill) override;
    void FillRect(const Rect& dst, Color color) override;
    void DrawText(std::string_view text, const Rect& dst, const TextStyle& style,
                  float sizeScale = 1.0f) override;
    Vector2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth,
                        float sizeScale = 1.0f) override;
    void PushClip(const Rect& screenRect) override;
    void PopClip() override;

  private:
    enum class Kind : std::uint8_t { Sprite, Filled, Fill, Text, PushClip, PopClip };
    struct Command {
        Kind What = Kind::Fill;
        Rect Dst;
        Color Tint;
        float Rotation = 0.0f;
        Vector2 Pivot;
        float SliceScale = 1.0f;
        // Sprites: the picture as drawn (its name is not needed to draw it).
        Sprite Picture;
        FillMethod Method = FillMethod::None;
        float Fill = 0.0f;
        // Text: a range of _text.
        std::uint32_t TextBegin = 0;
        std::uint32_t TextLength = 0;
        TextStyle Style;
        float SizeScale = 1.0f;
    };

    bool Same(const Command& a, const DrawList& other, const Command& b) const;
    Rect Bounds(const Command& c) const;
    std::string_view TextOf(const Command& c) const;

    Renderer2D& _device;
    std::vector<Command> _commands;
    std::string _text;
    // The pictures the list draws, in order (repeats kept), for the device to read ahead.
    std::vector<std::uint32_t> _pictures;
};

}  // namespace eng
