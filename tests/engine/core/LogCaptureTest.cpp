#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"

namespace eng {
namespace {

// A bounded capture (the script driver's) keeps the newest lines within its bound; an unbounded
// one (the tests') keeps every line.
TEST(LogCaptureTest, ABoundedCaptureKeepsTheNewestLinesWithinItsBound) {
    Log::Configure({}, false);
    LogCapture bounded(1000);
    LogCapture all;
    for (int i = 0; i < 100; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        line.resize(100, 'x');
        Log::Info(line);
    }
    std::size_t bytes = 0;
    for (const auto& line : bounded.Lines()) {
        bytes += line.Text.size();
    }
    EXPECT_LE(bytes, 1000u);
    EXPECT_GE(bytes, 500u);
    EXPECT_EQ(bounded.CountContaining("line 99 "), 1u);
    EXPECT_EQ(bounded.CountContaining("line 0 "), 0u);
    EXPECT_EQ(all.Lines().size(), 100u);
}

}  // namespace
}  // namespace eng
