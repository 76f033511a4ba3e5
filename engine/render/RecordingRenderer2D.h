#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw/RenderDevice.h"
#include "render/ApproxGlyphMetrics.h"
#include "render/TextLayout.h"

namespace eng {

// One call made to a RecordingRenderer2D, with what it was given.
struct DrawCommand {
    enum class Kind { Sprite, SpriteFilled, FillRect, Text, PushClip, PopClip };

    Kind Type = Kind::Sprite;
    std::string SpriteName;
    std::uint32_t TextureId = 0;
    Rect Dst;
    Color Tint;
    float RotationDegrees = 0.0f;
    Vector2 Pivot{0.5f, 0.5f};
    FillMethod Fill = FillMethod::None;
    float FillAmount = 1.0f;
    std::string Text;
    TextStyle Style;
    float SizeScale = 1.0f;
    float SliceScale = 1.0f;  // the renderer's slice scale when a sprite was drawn
};

// A backend without SDL: keeps every call of the current frame for tests of other modules, or,
// with recording off, is the null backend of logic-only runs. Textures get ids and sizes (files
// are sized from their PNG header), text is measured with approximate metrics, and a read-back
// frame is the clear colour. Calls with an invalid sprite are dropped, as the real backend draws
// nothing for them.
class RecordingRenderer2D : public RenderDevice {
  public:
    explicit RecordingRenderer2D(int width = 540, int height = 960, bool record = true);

    void SetScreenSize(int width, int height);
    void SetRecording(bool record) { _record = record; }

    // Calls since the last BeginFrame (or Clear).
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    void Clear() { _commands.clear(); }
    int FramesPresented() const { return _presented; }
    Color LastClearColor() const { return _clear; }

    int ScreenWidth() const override { return _width; }
    int ScreenHeight() const override { return _height; }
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

    void BeginFrame(Color clear) override;
    void Present() override { ++_presented; }
    std::optional<Bitmap> ReadPixels() override;
    TextureInfo CreateTexture(const Bitmap& pixels) override;
    TextureInfo LoadTexture(const std::string& path) override;
    void DestroyTexture(std::uint32_t id) override { _textures.erase(id); }
    bool HasTexture(std::uint32_t id) const { return _textures.contains(id); }

  private:
    bool CanDraw(const Sprite& sprite) const;
    void Record(DrawCommand command);

    int _width;
    int _height;
    bool _record;
    int _presented = 0;
    Color _clear = Color::Black();
    std::uint32_t _nextId = 0;
    std::unordered_map<std::uint32_t, TextureInfo> _textures;
    std::vector<DrawCommand> _commands;
    ApproxGlyphMetrics _metrics;
    TextLayout _layout;
};

}  // namespace eng
