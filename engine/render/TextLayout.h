#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "draw/Renderer2D.h"

namespace eng {

class GlyphMetrics;

// A stretch of one line drawn in one size: bytes [Begin, Begin + Length) of the laid-out text.
struct TextRun {
    std::uint32_t Begin = 0;
    std::uint32_t Length = 0;
    float Size = 0.0f;  // pixels
    float X = 0.0f;     // from the line's left edge
    float Width = 0.0f;
};

struct TextLine {
    std::uint32_t FirstRun = 0;
    std::uint32_t RunCount = 0;
    float Width = 0.0f;
    float Height = 0.0f;  // baseline to baseline of its largest size
    float Ascent = 0.0f;
    float Top = 0.0f;  // from the top of the block
};

// Breaks rich text into lines and runs:
// - "\n" (and "\r\n") start a new line; an empty line keeps its height.
// - <size=N> ... </size> draws the enclosed text at N * tagScale pixels (tags nest; a malformed or
//   unknown tag is shown as written). Sizes are kept within [MIN_SIZE, MAX_SIZE].
// - With a wrap width above zero, lines break between words; a word wider than the line is
//   broken between code points. Spaces at a wrapped line's ends are dropped.
// Reuses its buffers: no allocation once they have grown. Runs point into the text given to Build,
// which must outlive their use.
class TextLayout {
  public:
    static constexpr float MIN_SIZE = 1.0f;
    static constexpr float MAX_SIZE = 512.0f;

    void Build(std::string_view text, float baseSize, float tagScale, bool bold, float wrapWidth,
               GlyphMetrics& metrics);

    std::span<const TextRun> Runs() const { return _runs; }
    std::span<const TextLine> Lines() const { return _lines; }
    // Width of the widest line and the sum of the line heights.
    Vector2 Size() const { return _size; }

    // Left edge of a line aligned inside [rectX, rectX + rectWidth].
    static float LineLeft(const TextLine& line, float rectX, float rectWidth, TextAlign align);
    // Top of the block aligned inside [rectY, rectY + rectHeight] (y down).
    float BlockTop(float rectY, float rectHeight, TextVAlign align) const;

  private:
    enum class TokenKind : std::uint8_t { Word, Space, Break };
    struct Token {
        std::uint32_t Begin;
        std::uint32_t Length;
        float Size;
        float Width;
        TokenKind Kind;
        bool Glued;  // continues the word of the token before (a tag split it)
    };

    void Tokenize(std::string_view text, float baseSize, float tagScale);
    void Place(std::uint32_t begin, std::uint32_t length, float size, float width);
    void EndLine(float emptySize);
    void PlaceWordByCodePoints(std::size_t first, std::size_t last, float wrapWidth);

    std::string_view _text;
    bool _bold = false;
    GlyphMetrics* _metrics = nullptr;
    std::vector<Token> _tokens;
    std::vector<float> _sizeStack;
    std::vector<TextRun> _runs;
    std::vector<TextLine> _lines;
    float _lineX = 0.0f;
    float _top = 0.0f;
    std::size_t _lineFirstRun = 0;
    bool _lineHasContent = false;
    bool _lineWrapped = false;  // the current line began at a soft wrap
    Vector2 _size;
};

}  // namespace eng
