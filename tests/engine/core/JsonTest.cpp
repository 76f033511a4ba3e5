#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Json.h"

namespace {

using namespace eng;

std::string ViaTree(float value) {
    return json::Dump(Json(json::FloatValue(value)));
}

std::string Appended(float value) {
    std::string out = "x";
    json::AppendFloat(out, value);
    return out.substr(1);
}

TEST(JsonFloatText, AppendedTextIsTheTreeTextForEveryLayout) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           0.25f,
                           -2.25f,
                           100.0f,
                           1.5e-5f,
                           1e-5f,
                           0.0001f,
                           0.00012f,
                           1e-4f,
                           123456.7f,
                           1e15f,
                           1e16f,
                           3e38f,
                           -7.5e-39f,
                           1.4e-45f,
                           0.7071068f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float value : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Appended(value), ViaTree(value));
    }
    // Where the library's writer spends 17 digits, the shortest text that reads back the same.
    EXPECT_EQ(Appended(-3.517679f), "-3.517679");
    EXPECT_EQ(Appended(1.0f), "1.0");
    EXPECT_EQ(Appended(1e-5f), "1e-05");
    EXPECT_EQ(Appended(std::numeric_limits<float>::infinity()), "0.0");
}

TEST(JsonFloatText, AppendedTextReadsBackAsTheTreesNumberOverManyFloats) {
    // Every bit pattern is equally likely here, so all exponents are covered, not only the
    // positions and rotations a field holds; a fixed generator keeps failures reproducible. The
    // library's own writer sometimes gives 17 digits where fewer read back the same, so only
    // the number read back is compared.
    std::uint32_t state = 0x9E3779B9u;
    int failures = 0;
    for (int i = 0; i < 50000 && failures < 5; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float value = std::bit_cast<float>(state);
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = Appended(value);
        std::optional<Json> parsed = json::Parse(text);
        std::optional<Json> tree = json::Parse(ViaTree(value));
        const bool same = parsed && parsed->is_number_float() && tree &&
                          parsed->get<double>() == tree->get<double>() &&
                          static_cast<float>(parsed->get<double>()) == value;
        if (!same) {
            ++failures;
            ADD_FAILURE() << std::hexfloat << value << ": " << text << " vs " << ViaTree(value);
        }
    }
}

}  // namespace
