/*
 * Lays out text with size tags in two passes. Tokenize cuts the text into words, spaces and
 * breaks, measured at the size in force there; Build then walks the tokens, holds spaces back
 * until a word follows, and decides where lines end. Place appends to the current line and EndLine
 * closes it, both through the shared _line fields, so a line's runs are those added since
 * _lineFirstRun. LineLeft and BlockTop align the finished result in a rectangle.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <cctype>

#include "render/GlyphMetrics.h"

namespace eng {
namespace {

constexpr float WRAP_SLACK = 0.01f;  // pixels; keeps a line that fits exactly from wrapping

float ClampSize(float size) {
    return math::Clamp(size, TextLayout::MIN_SIZE, TextLayout::MAX_SIZE);
}

// Only the text is lowered, so word must be in lower case; at must not exceed text.size(), or the
// unsigned subtraction wraps.
bool MatchesNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

// Length in bytes of a "<size=N>" tag at `at` (N: digits with an optional fraction and "px"),
// with its value; 0 when there is none.
std::size_t ParseSizeOpen(std::string_view text, std::size_t at, float& value) {
    constexpr std::string_view OPEN = "<size=";
    if (!MatchesNoCase(text, at, OPEN)) {
        return 0;
    }
    std::size_t i = at + OPEN.size();
    float number = 0.0f;
    // Zero until a dot is read, then the weight of the next digit: "1.5" gives 1, then 1 + 5 *
    // 0.1.
    float fractionScale = 0.0f;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (fractionScale > 0.0f) {
                number += static_cast<float>(c - '0') * fractionScale;
                fractionScale *= 0.1f;
            } else {
                number = number * 10.0f + static_cast<float>(c - '0');
            }
        } else if (c == '.' && fractionScale == 0.0f) {
            fractionScale = 0.1f;
        } else {
            break;
        }
    }
    if (!digits) {
        return 0;
    }
    if (MatchesNoCase(text, i, "px")) {
        i += 2;
    }
    if (i >= text.size() || text[i] != '>') {
        return 0;
    }
    value = number;
    return i + 1 - at;
}

// Judges by the lead byte alone: 0xE2 gives 3. A stray continuation byte gives 1, so malformed
// text still advances.
std::size_t CodePointLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

}  // namespace

void TextLayout::Build(std::string_view text, float baseSize, float tagScale, bool bold,
                       float wrapWidth, GlyphMetrics& metrics) {
    _text = text;
    _bold = bold;
    _metrics = &metrics;
    _runs.clear();
    _lines.clear();
    _lineX = 0.0f;
    _lineHasContent = false;
    _lineWrapped = false;
    _lineFirstRun = 0;
    _top = 0.0f;
    _size = {};

    // Needs _metrics and _bold set above, since tokens are measured as they are cut. Empty text,
    // or text of nothing but valid size tags, gives no token and leaves no lines and a zero size.
    Tokenize(text, ClampSize(baseSize), tagScale);
    if (_tokens.empty()) {
        return;
    }

    float lastSize = _tokens.front().Size;
    std::size_t pendingFirst = 0;
    std::size_t pendingLast = 0;  // [first, last): spaces waiting for the next word
    auto pendingWidth = [&] {
        float w = 0.0f;
        for (std::size_t k = pendingFirst; k < pendingLast; ++k) {
            w += _tokens[k].Width;
        }
        return w;
    };
    auto placePending = [&] {
        for (std::size_t k = pendingFirst; k < pendingLast; ++k) {
            Place(_tokens[k].Begin, _tokens[k].Length, _tokens[k].Size, _tokens[k].Width);
        }
        pendingFirst = pendingLast = 0;
    };

    const bool wrap = wrapWidth > 0.0f;
    std::size_t i = 0;
    while (i < _tokens.size()) {
        const Token& token = _tokens[i];
        lastSize = token.Size;
        // Spaces held back before a hard break are dropped, wrapping or not, so they add nothing
        // to the line's width. The new line counts as not wrapped, which lets it keep its own
        // leading spaces.
        if (token.Kind == TokenKind::Break) {
            EndLine(token.Size);
            _lineWrapped = false;
            pendingFirst = pendingLast = 0;
            ++i;
            continue;
        }
        if (token.Kind == TokenKind::Space) {
            std::size_t j = i;
            while (j < _tokens.size() && _tokens[j].Kind == TokenKind::Space) {
                ++j;
            }
            // At the start of a wrapped line the spaces are skipped; elsewhere they wait, and
            // count only if a word follows.
            if (!(_lineWrapped && !_lineHasContent)) {
                pendingFirst = i;
                pendingLast = j;
            }
            i = j;
            continue;
        }
        // A word split by tags is measured with its glued parts, so the choice to wrap is made for
        // the whole word.
        std::size_t j = i + 1;
        float wordWidth = token.Width;
        while (j < _tokens.size() && _tokens[j].Kind == TokenKind::Word && _tokens[j].Glued) {
            wordWidth += _tokens[j].Width;
            ++j;
        }
        // With a limit of 100, _lineX at 60 and a space of 5, a word of 35 still fits; a word of
        // 36 goes to the next line and the space is dropped.
        if (wrap && _lineHasContent &&
            _lineX + pendingWidth() + wordWidth > wrapWidth + WRAP_SLACK) {
            EndLine(token.Size);
            _lineWrapped = true;
            pendingFirst = pendingLast = 0;
        }
        placePending();
        if (wrap && _lineX + wordWidth > wrapWidth + WRAP_SLACK) {
            PlaceWordByCodePoints(i, j, wrapWidth);
        } else {
            for (std::size_t k = i; k < j; ++k) {
                Place(_tokens[k].Begin, _tokens[k].Length, _tokens[k].Size, _tokens[k].Width);
            }
        }
        i = j;
    }
    // Closes the last line, which has no break token. Text ending in a newline thus gets one more,
    // empty line, measured at the break's size.
    EndLine(lastSize);
}

void TextLayout::Tokenize(std::string_view text, float baseSize, float tagScale) {
    _tokens.clear();
    _sizeStack.clear();
    float size = baseSize;
    bool afterWord = false;  // the last token is a word and only tags came since

    auto flush = [&](std::size_t begin, std::size_t end) {
        std::size_t i = begin;
        while (i < end) {
            const bool space = text[i] == ' ' || text[i] == '\t';
            std::size_t j = i;
            while (j < end && (text[j] == ' ' || text[j] == '\t') == space) {
                ++j;
            }
            const std::string_view piece = text.substr(i, j - i);
            // Only the first piece of a segment can be glued: a word cut by a tag gives two word
            // tokens, the second marked Glued, while a space next to the tag leaves them apart.
            Token token{static_cast<std::uint32_t>(i),
                        static_cast<std::uint32_t>(j - i),
                        size,
                        _metrics->Width(piece, size, _bold),
                        space ? TokenKind::Space : TokenKind::Word,
                        !space && afterWord && i == begin};
            _tokens.push_back(token);
            afterWord = !space;
            i = j;
        }
    };

    std::size_t segment = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<') {
            float value = 0.0f;
            // The new size comes from the tag and tagScale alone, not from the enclosing size,
            // which is pushed so that the closing tag can restore it.
            if (std::size_t length = ParseSizeOpen(text, i, value); length > 0) {
                flush(segment, i);
                _sizeStack.push_back(size);
                size = ClampSize(value * tagScale);
                i += length;
                segment = i;
                continue;
            }
            if (MatchesNoCase(text, i, "</size>")) {
                flush(segment, i);
                if (!_sizeStack.empty()) {
                    size = _sizeStack.back();
                    _sizeStack.pop_back();
                }
                i += 7;
                segment = i;
                continue;
            }
        } else if (c == '\n' || c == '\r') {
            flush(segment, i);
            // A carriage return ends the segment but makes no token, so a CR LF pair gives a
            // single break.
            if (c == '\n') {
                _tokens.push_back(
                    {static_cast<std::uint32_t>(i), 0, size, 0.0f, TokenKind::Break, false});
            }
            afterWord = false;
            ++i;
            segment = i;
            continue;
        }
        ++i;
    }
    flush(segment, text.size());
}

void TextLayout::Place(std::uint32_t begin, std::uint32_t length, float size, float width) {
    // Pieces of a word broken across lines adjoin in the text, so this test keeps a new line from
    // growing the last run of the line above.
    if (_runs.size() > _lineFirstRun) {
        TextRun& last = _runs.back();
        if (last.Size == size && last.Begin + last.Length == begin) {
            last.Length += length;
            last.Width += width;
            _lineX += width;
            _lineHasContent = true;
            return;
        }
    }
    _runs.push_back({begin, length, size, _lineX, width});
    _lineX += width;
    _lineHasContent = true;
}

void TextLayout::EndLine(float emptySize) {
    TextLine line;
    line.FirstRun = static_cast<std::uint32_t>(_lineFirstRun);
    line.RunCount = static_cast<std::uint32_t>(_runs.size() - _lineFirstRun);
    line.Width = _lineX;
    // emptySize matters just for a line without runs, which would otherwise have no height.
    if (line.RunCount == 0) {
        line.Height = _metrics->LineHeight(emptySize, _bold);
        line.Ascent = _metrics->Ascent(emptySize, _bold);
    }
    for (std::size_t r = _lineFirstRun; r < _runs.size(); ++r) {
        line.Height = std::max(line.Height, _metrics->LineHeight(_runs[r].Size, _bold));
        line.Ascent = std::max(line.Ascent, _metrics->Ascent(_runs[r].Size, _bold));
    }
    line.Top = _top;
    _top += line.Height;
    _lines.push_back(line);
    _size.x = std::max(_size.x, line.Width);
    _size.y = _top;
    _lineX = 0.0f;
    _lineHasContent = false;
    _lineFirstRun = _runs.size();
}

void TextLayout::PlaceWordByCodePoints(std::size_t first, std::size_t last, float wrapWidth) {
    for (std::size_t k = first; k < last; ++k) {
        const Token token = _tokens[k];
        std::uint32_t at = token.Begin;
        const std::uint32_t end = token.Begin + token.Length;
        while (at < end) {
            // The cap stops a sequence cut short at the token's end from reaching past it.
            const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(
                CodePointLength(static_cast<unsigned char>(_text[at])), end - at));
            const float width = _metrics->Width(_text.substr(at, length), token.Size, _bold);
            // A line takes at least one code point, so a wrap width narrower than a glyph does not
            // produce empty lines.
            if (_lineHasContent && _lineX + width > wrapWidth + WRAP_SLACK) {
                EndLine(token.Size);
                _lineWrapped = true;
            }
            Place(at, length, token.Size, width);
            at += length;
        }
    }
}

float TextLayout::LineLeft(const TextLine& line, float rectX, float rectWidth, TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return rectX;
        case TextAlign::Right:
            return rectX + rectWidth - line.Width;
        default:
            // A line of 60 in a width of 100 starts 20 in; one wider than the rectangle sticks out
            // equally on both sides.
            return rectX + (rectWidth - line.Width) * 0.5f;
    }
}

float TextLayout::BlockTop(float rectY, float rectHeight, TextVAlign align) const {
    switch (align) {
        case TextVAlign::Top:
            return rectY;
        case TextVAlign::Bottom:
            return rectY + rectHeight - _size.y;
        default:
            return rectY + (rectHeight - _size.y) * 0.5f;
    }
}

}  // namespace eng
