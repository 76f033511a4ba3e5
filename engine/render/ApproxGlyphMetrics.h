#pragma once

#include "render/GlyphMetrics.h"

namespace eng {

// Fixed-advance metrics close to the game's font: every code point is the same width. Used when
// no font is loaded (recording and null backends, a missing font file).
class ApproxGlyphMetrics : public GlyphMetrics {
  public:
    static constexpr float ADVANCE = 0.55f;  // of the size, per code point
    static constexpr float BOLD_ADVANCE = 0.6f;
    static constexpr float LINE_HEIGHT = 1.17f;
    static constexpr float ASCENT = 0.93f;

    float Width(std::string_view utf8, float size, bool bold) override;
    float LineHeight(float size, bool bold) override { return size * LINE_HEIGHT; }
    float Ascent(float size, bool bold) override { return size * ASCENT; }
};

}  // namespace eng
