#include "render/ApproxGlyphMetrics.h"

namespace eng {

float ApproxGlyphMetrics::Width(std::string_view utf8, float size, bool bold) {
    int codePoints = 0;
    for (char c : utf8) {
        // Continuation bytes (10xxxxxx) belong to the code point before them.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++codePoints;
        }
    }
    return static_cast<float>(codePoints) * size * (bold ? BOLD_ADVANCE : ADVANCE);
}

}  // namespace eng
