/*
 * Pins down the percent-escaping of request bodies in both directions. Known pairs come first,
 * then a sweep over all 256 byte values that recomputes the rule independently, then a round trip.
 * Escaping works on bytes, not characters, while unescaping returns an optional that is empty when
 * an escape is broken.
 */
#include "account/net/FormEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace VelmoraID {
namespace {

struct EscapeCase {
    std::string Input;
    std::string Expected;
};

// The documented escaping examples, byte for byte.
TEST(FormEncoding, EscapesThePartsExamples) {
    const EscapeCase cases[] = {
        {"a b", "a%20b"},
        {"@", "%40"},
        {"+", "%2b"},
        {"Ж", "%d0%96"},  // one escape per UTF-8 byte, lower-case hex
        {"Привет", "%d0%9f%d1%80%d0%b8%d0%b2%d0%b5%d1%82"},
        {R"({"mail":"a+b@c.d"})", "%7b%22mail%22%3a%22a%2bb%40c.d%22%7d"},
        {"Letters09AndDigits", "Letters09AndDigits"},
        {"-._~()*", "-._~()*"},
        {"\t\n\x1f\x7f", "%09%0a%1f%7f"},
        {R"(&;<>=?'/\!#%$,|^[]`)", "%26%3b%3c%3e%3d%3f%27%2f%5c%21%23%25%24%2c%7c%5e%5b%5d%60"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormEncoding::Escape(c.Input), c.Expected) << c.Input;
    }
}

// Every byte value: exactly the space, controls, bytes above 0x7E and the 25 reserved characters
// are escaped; the other 69 printable characters pass unchanged.
TEST(FormEncoding, EscapesExactlyTheReservedBytes) {
    const std::string reserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    ASSERT_EQ(reserved.size(), 25u);
    int unchanged = 0;
    for (int byte = 0; byte < 256; ++byte) {
        std::string input(1, static_cast<char>(byte));
        // The range test covers the space, controls and non-ASCII bytes; the search covers
        // reserved punctuation inside 0x21 to 0x7E.
        bool escaped = byte <= 0x20 || byte > 0x7E || reserved.find(input) != std::string::npos;
        // Room for '%', two hex digits and the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof(hex), "%%%02x", byte);
        EXPECT_EQ(FormEncoding::Escape(input), escaped ? std::string(hex) : input) << byte;
        unchanged += escaped ? 0 : 1;
    }
    // 0x21 to 0x7E holds 94 characters, so 94 - 25 = 69 pass unchanged.
    EXPECT_EQ(unchanged, 94 - 25);
}

TEST(FormEncoding, UnescapeInvertsEscapeAndRefusesBrokenEscapes) {
    // The '+' inside the value matters: left unescaped, it would come back as a space.
    const std::string text = "{\"login\":\"Иван 7\",\"pf\":\"B1p+/w==\"}\x01";
    EXPECT_EQ(FormEncoding::Unescape(FormEncoding::Escape(text)), text);
    // A bare '+' reads as a space, and hex digits are accepted in either case although Escape
    // writes lower case.
    EXPECT_EQ(FormEncoding::Unescape("a+b%2B%2b"), "a b++");
    // Covers an escape with no digits, one with a single digit, and one whose digits are not hex.
    EXPECT_FALSE(FormEncoding::Unescape("%").has_value());
    EXPECT_FALSE(FormEncoding::Unescape("%4").has_value());
    EXPECT_FALSE(FormEncoding::Unescape("%zz").has_value());
}

}  // namespace
}  // namespace VelmoraID
