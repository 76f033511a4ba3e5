#pragma once

#include <string_view>

namespace eng {

// How wide text is and how tall its lines are, at a size in pixels. The layout asks through this
// so that it works the same with real fonts and without any (tests, the recording backend).
class GlyphMetrics {
  public:
    virtual ~GlyphMetrics() = default;
    // Advance width of UTF-8 text, in pixels.
    virtual float Width(std::string_view utf8, float size, bool bold) = 0;
    // Distance from one baseline to the next.
    virtual float LineHeight(float size, bool bold) = 0;
    // Distance from the top of a line to its baseline.
    virtual float Ascent(float size, bool bold) = 0;
};

}  // namespace eng
