/*
 * Stands in for a real renderer in tests: it draws nothing and appends each drawing or clip call
 * to one list in call order. Tests read the list directly when order between kinds matters, or
 * take one kind through OfKind. The screen size is fixed at construction and text is measured by a
 * simple formula, so layouts come out the same without a font.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "draw/Renderer2D.h"

namespace eng::ui::testing {

// Records every drawing call. Text measures as half the font size per byte, one line high.
class RecordingRenderer : public Renderer2D {
  public:
    enum class Kind { Sprite, SpriteFilled, Fill, Text, PushClip, PopClip };
    // Fields that a kind of call does not fill keep these defaults, so a zero rotation on a Text
    // entry says nothing about the text. The name is an owned copy and outlives the caller's
    // string view.
    struct Call {
        Kind kind;
        Rect dst{};
        Color color{};
        std::string name;  // sprite name or text
        FillMethod method = FillMethod::None;
        float fill = 0.0f;
        float rotation = 0.0f;
        TextStyle style{};
        float sizeScale = 1.0f;
        float sliceScale = 1.0f;
    };

    RecordingRenderer(int width, int height) : _width(width), _height(height) {}

    int ScreenWidth() const override { return _width; }
    int ScreenHeight() const override { return _height; }

    void DrawSprite(const Sprite& sprite, const Rect& dst, Color color, float rotationDegrees,
                    Vector2) override {
        Call c{Kind::Sprite, dst, color, sprite.Name};
        c.rotation = rotationDegrees;
        // The scale is state of the renderer and not an argument, so it has to be read at the
        // moment of the call.
        c.sliceScale = SliceScale();
        calls.push_back(c);
    }
    void DrawSpriteFilled(const Sprite& sprite, const Rect& dst, Color color, FillMethod method,
                          float fill) override {
        Call c{Kind::SpriteFilled, dst, color, sprite.Name};
        c.method = method;
        c.fill = fill;
        calls.push_back(c);
    }
    void FillRect(const Rect& dst, Color color) override {
        calls.push_back({Kind::Fill, dst, color});
    }
    void DrawText(std::string_view text, const Rect& dst, const TextStyle& style,
                  float sizeScale) override {
        Call c{Kind::Text, dst, style.TextColor, std::string(text)};
        c.style = style;
        c.sizeScale = sizeScale;
        calls.push_back(c);
    }
    // Four ASCII letters at font size 40 measure 80×40. A Cyrillic letter takes two bytes in UTF-8
    // and so counts twice.
    Vector2 MeasureText(std::string_view text, const TextStyle& style, float, float) override {
        return {static_cast<float>(text.size()) * style.FontSize * 0.5f, style.FontSize};
    }
    void PushClip(const Rect& screenRect) override {
        calls.push_back({Kind::PushClip, screenRect});
    }
    void PopClip() override { calls.push_back({Kind::PopClip}); }

    std::vector<Call> OfKind(Kind kind) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.kind == kind) {
                out.push_back(c);
            }
        }
        return out;
    }

    std::vector<Call> calls;

  private:
    int _width;
    int _height;
};

}  // namespace eng::ui::testing
