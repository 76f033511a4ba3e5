/*
 * Feeds text with size tags to TextLayout and checks the lines, runs and measurements it builds.
 * The glyph metrics are an approximation with one fixed advance per code point, so every expected
 * width can be worked out by hand and no font is needed. Lay does the build and copies the result
 * into plain vectors, which the line-break table and the tag tests compare. The block size and
 * alignment tests use TextLayout directly, because Build must have run before its lines and size
 * are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ApproxGlyphMetrics.h"
#include "render/TextLayout.h"

namespace eng {
namespace {

// Every code point is 0.55 of the size wide; lines are 1.17 of the size tall.
constexpr float ADV = ApproxGlyphMetrics::ADVANCE;
constexpr float LINE = ApproxGlyphMetrics::LINE_HEIGHT;

// A layout flattened for comparison. The four vectors run in parallel, one entry per line.
struct Laid {
    std::vector<std::string> Lines;         // the text of each line, runs joined with '|'
    std::vector<std::vector<float>> Sizes;  // size of each run
    std::vector<float> Widths;
    std::vector<float> Heights;
};

// A wrap of 0 turns wrapping off. Runs refer to the source text by offset and length, so a tag
// that was understood falls between two runs and is missing from the joined text, while a tag
// shown as text stays in it.
Laid Lay(const std::string& text, float size, float wrap, float tagScale = 1.0f) {
    ApproxGlyphMetrics metrics;
    TextLayout layout;
    layout.Build(text, size, tagScale, false, wrap, metrics);
    Laid out;
    for (const TextLine& line : layout.Lines()) {
        std::string joined;
        std::vector<float> sizes;
        for (std::uint32_t r = line.FirstRun; r < line.FirstRun + line.RunCount; ++r) {
            const TextRun& run = layout.Runs()[r];
            if (!joined.empty()) {
                joined += '|';
            }
            joined += text.substr(run.Begin, run.Length);
            sizes.push_back(run.Size);
        }
        out.Lines.push_back(joined);
        out.Sizes.push_back(sizes);
        out.Widths.push_back(line.Width);
        out.Heights.push_back(line.Height);
    }
    return out;
}

// Only the texts of the lines are compared here, with '|' where one run ends and the next begins.
struct LayoutCase {
    const char* Name;
    std::string Text;
    float Size;
    float Wrap;
    std::vector<std::string> Lines;
};

class TextLayoutLines : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutLines, BreaksAsExpected) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(Lay(c.Text, c.Size, c.Wrap).Lines, c.Lines);
}

// At size 10, "abc" is 16.5 wide and fits in 20, while a fourth letter would make 22. "Привет" is
// 6 * 5.5 = 33 and fits in 40; counted in bytes it would be 66 and would be broken up. In the
// glued case "ab" is 11 and "cd" at size 20 is 22, so the word of 33 fits a line of its own but
// not behind "xx ", and it moves whole. Tags alone give no line at all, unlike a trailing line
// break, which adds an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutLines,
    ::testing::Values(
        LayoutCase{"Plain", "Hello", 20, 0, {"Hello"}},
        LayoutCase{"LineBreak", "one\ntwo", 20, 0, {"one", "two"}},
        LayoutCase{"WindowsLineBreak", "one\r\ntwo", 20, 0, {"one", "two"}},
        LayoutCase{"EmptyLineKept", "a\n\nb", 20, 0, {"a", "", "b"}},
        LayoutCase{"TrailingBreakAddsLine", "a\n", 20, 0, {"a", ""}},
        LayoutCase{"NoWrapWithoutWidth", "aaa bbb ccc", 10, 0, {"aaa bbb ccc"}},
        // 10 px: 5.5 per code point; "aaa bbb" is 38.5 wide and fits in 40.
        LayoutCase{"WrapsBetweenWords", "aaa bbb ccc", 10, 40, {"aaa bbb", "ccc"}},
        LayoutCase{"SpacesAtWrapDropped", "aaa     bbb", 10, 20, {"aaa", "bbb"}},
        LayoutCase{"LeadingSpacesAfterBreakKept", "a\n  b", 10, 100, {"a", "  b"}},
        LayoutCase{"LongWordBrokenByCodePoints", "abcdefghij", 10, 20, {"abc", "def", "ghi", "j"}},
        LayoutCase{"CyrillicCountsCodePoints", "Привет мир", 10, 40, {"Привет", "мир"}},
        LayoutCase{"TagSplitsRunNotWord", "ab<size=20>cd</size> ef", 10, 40, {"ab|cd", "ef"}},
        LayoutCase{"GluedWordMovesWhole", "xx ab<size=20>cd</size>", 10, 40, {"xx", "ab|cd"}},
        LayoutCase{"MalformedTagShown", "<size=big>x", 10, 0, {"<size=big>x"}},
        LayoutCase{"UnknownTagShown", "<b>x</b>", 10, 0, {"<b>x</b>"}},
        LayoutCase{"UnclosedTagIsText", "<size=20 x", 10, 0, {"<size=20 x"}},
        LayoutCase{"StrayCloseTagDropped", "a</size>b", 10, 0, {"a|b"}},
        LayoutCase{"OnlyTagsIsEmpty", "<size=30></size>", 10, 0, {}},
        LayoutCase{"EmptyText", "", 10, 0, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.Name); });

// Each closing tag goes back to the size around it: 30 returns to 10, and 10 returns to the base
// size of 20. The widths of the runs add up to 70 * 0.55 = 38.5.
TEST(TextLayout, SizeTagSetsRunSizesAndNests) {
    const Laid laid = Lay("<size=10>a<size=30>b</size>c</size>d", 20, 0);
    ASSERT_EQ(laid.Lines.size(), 1u);
    EXPECT_EQ(laid.Lines[0], "a|b|c|d");
    EXPECT_EQ(laid.Sizes[0], (std::vector<float>{10, 30, 10, 20}));
    EXPECT_FLOAT_EQ(laid.Widths[0], (10 + 30 + 10 + 20) * ADV);
    EXPECT_FLOAT_EQ(laid.Heights[0], 30 * LINE);  // the line is as tall as its largest size
}

// The tag's number is multiplied by tagScale: 40 * 0.5 = 20 and 1.5 * 10 = 15, with a "px" suffix
// accepted. Values out of range are brought to the nearest limit and the tag still counts.
TEST(TextLayout, SizeTagIsScaledAndClamped) {
    EXPECT_EQ(Lay("<size=40>a</size>", 20, 0, 0.5f).Sizes[0], std::vector<float>{20});
    EXPECT_EQ(Lay("<size=1.5px>a</size>", 20, 0, 10.0f).Sizes[0], std::vector<float>{15});
    EXPECT_EQ(Lay("<size=999999>a</size>", 20, 0).Sizes[0],
              std::vector<float>{TextLayout::MAX_SIZE});
    EXPECT_EQ(Lay("<size=0>a</size>", 20, 0).Sizes[0], std::vector<float>{TextLayout::MIN_SIZE});
}

// The final line break leaves a third, empty line that still has the height of the base size. The
// heights are 23.4, 46.8 and 23.4, so the last line's top is at 70.2 and the block is 93.6 tall.
TEST(TextLayout, BlockSizeSumsLinesAndTakesWidestLine) {
    ApproxGlyphMetrics metrics;
    TextLayout layout;
    layout.Build("ab\n<size=40>c</size>\n", 20, 1, false, 0, metrics);
    ASSERT_EQ(layout.Lines().size(), 3u);
    EXPECT_FLOAT_EQ(layout.Size().x, 2 * 20 * ADV);
    EXPECT_FLOAT_EQ(layout.Size().y, 20 * LINE + 40 * LINE + 20 * LINE);
    EXPECT_FLOAT_EQ(layout.Lines()[2].Top, 20 * LINE + 40 * LINE);
}

// The box is 51 wide and 31.7 tall, which leaves 40 beside the line and 20 below the block.
// Centring takes half of the spare room and the far edge all of it: 100, 120, 140 across and 50,
// 60, 70 down.
TEST(TextLayout, AlignmentPlacesLinesAndBlock) {
    ApproxGlyphMetrics metrics;
    TextLayout layout;
    layout.Build("ab", 10, 1, false, 0, metrics);  // 11 x 11.7
    const TextLine& line = layout.Lines()[0];
    EXPECT_FLOAT_EQ(TextLayout::LineLeft(line, 100, 51, TextAlign::Left), 100);
    EXPECT_FLOAT_EQ(TextLayout::LineLeft(line, 100, 51, TextAlign::Center), 120);
    EXPECT_FLOAT_EQ(TextLayout::LineLeft(line, 100, 51, TextAlign::Right), 140);
    EXPECT_FLOAT_EQ(layout.BlockTop(50, 31.7f, TextVAlign::Top), 50);
    EXPECT_FLOAT_EQ(layout.BlockTop(50, 31.7f, TextVAlign::Middle), 60);
    EXPECT_FLOAT_EQ(layout.BlockTop(50, 31.7f, TextVAlign::Bottom), 70);
}

}  // namespace
}  // namespace eng
