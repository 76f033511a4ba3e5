/*
 * Keeps textures as entries of id and size and turns each drawing call into a DrawCommand without
 * producing pixels. A sprite passes CanDraw, which looks it up in _textures, is copied into a
 * command and goes to Record, which stores it or, with recording off, lets it go. BeginFrame
 * empties the list, so commands have to be read before the next frame starts. A texture must come
 * from LoadTexture or CreateTexture before a sprite using it leaves a trace.
 */
#include "render/RecordingRenderer2D.h"

#include <array>
#include <fstream>

#include "core/Log.h"
#include "render/Bitmap.h"

namespace eng {
namespace {

// Width and height from a PNG file's header, or nothing when it is not a PNG.
std::optional<std::array<int, 2>> PngSize(const std::string& path) {
    // The signature and both sizes lie in the first 24 bytes, so a shorter or missing file fails
    // this read and is refused.
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) {
        return std::nullopt;
    }
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i) {
        if (header[i] != SIGNATURE[i]) {
            return std::nullopt;
        }
    }
    // Joins four bytes, highest first, as PNG stores its numbers: 00 00 02 1C gives 540.
    auto be32 = [&](int at) {
        return static_cast<int>((static_cast<std::uint32_t>(header[at]) << 24) |
                                (static_cast<std::uint32_t>(header[at + 1]) << 16) |
                                (static_cast<std::uint32_t>(header[at + 2]) << 8) | header[at + 3]);
    };
    const int w = be32(16);
    const int h = be32(20);
    // A side of 2^31 or more comes out of the cast as a negative int and is refused here together
    // with 0.
    if (w <= 0 || h <= 0) {
        return std::nullopt;
    }
    return std::array<int, 2>{w, h};
}

}  // namespace

RecordingRenderer2D::RecordingRenderer2D(int width, int height, bool record)
    : _width(width), _height(height), _record(record) {}

void RecordingRenderer2D::SetScreenSize(int width, int height) {
    _width = width;
    _height = height;
}

// Destroying a texture removes its entry, so a sprite still naming that id is no longer recorded.
bool RecordingRenderer2D::CanDraw(const Sprite& sprite) const {
    return sprite.IsValid() && _textures.contains(sprite.TextureId);
}

void RecordingRenderer2D::Record(DrawCommand command) {
    if (_record) {
        _commands.push_back(std::move(command));
    }
}

void RecordingRenderer2D::DrawSprite(const Sprite& sprite, const Rect& dst, Color color,
                                     float rotationDegrees, Vector2 pivot) {
    if (!CanDraw(sprite)) {
        return;
    }
    DrawCommand c;
    c.Type = DrawCommand::Kind::Sprite;
    c.SpriteName = sprite.Name;
    c.TextureId = sprite.TextureId;
    c.Dst = dst;
    c.Tint = color;
    c.RotationDegrees = rotationDegrees;
    c.Pivot = pivot;
    // Kept with the call because the scale belongs to the renderer and may have changed by the
    // time the list is read.
    c.SliceScale = _sliceScale;
    Record(std::move(c));
}

void RecordingRenderer2D::DrawSpriteFilled(const Sprite& sprite, const Rect& dst, Color color,
                                           FillMethod method, float fill) {
    if (!CanDraw(sprite)) {
        return;
    }
    DrawCommand c;
    c.Type = DrawCommand::Kind::SpriteFilled;
    c.SpriteName = sprite.Name;
    c.TextureId = sprite.TextureId;
    c.Dst = dst;
    c.Tint = color;
    c.Fill = method;
    c.FillAmount = fill;
    Record(std::move(c));
}

void RecordingRenderer2D::FillRect(const Rect& dst, Color color) {
    DrawCommand c;
    c.Type = DrawCommand::Kind::FillRect;
    c.Dst = dst;
    c.Tint = color;
    Record(std::move(c));
}

void RecordingRenderer2D::DrawText(std::string_view text, const Rect& dst, const TextStyle& style,
                                   float sizeScale) {
    DrawCommand c;
    c.Type = DrawCommand::Kind::Text;
    // The view's characters may be gone once the call returns, so the command owns a copy.
    c.Text = std::string(text);
    c.Dst = dst;
    c.Tint = style.TextColor;
    c.Style = style;
    c.SizeScale = sizeScale;
    Record(std::move(c));
}

Vector2 RecordingRenderer2D::MeasureText(std::string_view text, const TextStyle& style,
                                         float wrapWidth, float sizeScale) {
    // A wrap width of 0 stands for no wrapping. The one _layout is reused, so each measurement
    // replaces the last.
    _layout.Build(text, style.FontSize, sizeScale, style.Bold, style.WordWrap ? wrapWidth : 0.0f,
                  _metrics);
    return _layout.Size();
}

void RecordingRenderer2D::PushClip(const Rect& screenRect) {
    DrawCommand c;
    c.Type = DrawCommand::Kind::PushClip;
    c.Dst = screenRect;
    Record(std::move(c));
}

void RecordingRenderer2D::PopClip() {
    DrawCommand c;
    c.Type = DrawCommand::Kind::PopClip;
    Record(std::move(c));
}

void RecordingRenderer2D::BeginFrame(Color clear) {
    _clear = clear;
    _commands.clear();
}

std::optional<Bitmap> RecordingRenderer2D::ReadPixels() {
    Pixel p = Pixel::FromColor(_clear);
    p.a = 255;
    return Bitmap(_width, _height, p);
}

TextureInfo RecordingRenderer2D::CreateTexture(const Bitmap& pixels) {
    if (pixels.IsEmpty()) {
        return {};
    }
    // Ids start at 1 and are not handed out again after DestroyTexture, so an old id does not come
    // to mean another picture.
    const TextureInfo info{++_nextId, pixels.Width(), pixels.Height()};
    _textures.emplace(info.Id, info);
    return info;
}

TextureInfo RecordingRenderer2D::LoadTexture(const std::string& path) {
    const auto size = PngSize(path);
    if (!size) {
        Log::Warning("Cannot read picture " + path);
        return {};
    }
    const TextureInfo info{++_nextId, (*size)[0], (*size)[1]};
    _textures.emplace(info.Id, info);
    return info;
}

}  // namespace eng
