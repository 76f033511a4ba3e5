/*
 * Checks against files in a temporary directory how the log sink rotates, both on each open and
 * when the byte cap is reached. Both tests write through a real logger built with three old files
 * to keep, then look at what is on disk.
 */
#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/LogFileSink.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<spdlog::logger> Logger(const std::string& path, std::size_t maxBytes) {
    auto logger =
        std::make_shared<spdlog::logger>("test", std::make_shared<LogFileSink>(path, maxBytes, 3));
    // Message text only: a timestamp or level prefix would break the exact contents and byte
    // counts expected below.
    logger->set_pattern("%v");
    return logger;
}

TEST(LogFileSinkTest, EachOpenKeepsThePreviousRunsAndTheOldestGoes) {
    testing::TempDir dir;
    const std::string path = dir.Path() + "/game.log";
    for (int run = 1; run <= 5; ++run) {
        // The temporary logger, sole owner of its sink, dies with this statement, so each pass is
        // a separate run. With three old files kept, run 1 is gone after the fifth open.
        Logger(path, 1 << 20)->info("run {}", run);
    }
    EXPECT_EQ(ReadAll(path), "run 5\n");
    EXPECT_EQ(ReadAll(path + ".1"), "run 4\n");
    EXPECT_EQ(ReadAll(path + ".2"), "run 3\n");
    EXPECT_EQ(ReadAll(path + ".3"), "run 2\n");
    EXPECT_FALSE(fs::exists(path + ".4"));
}

TEST(LogFileSinkTest, ALongRunIsCappedByRotationAndEveryLineIsOnDiskAtOnce) {
    testing::TempDir dir;
    const std::string path = dir.Path() + "/game.log";
    // Kept alive through the checks below, so closing the sink cannot be what puts the lines on
    // disk.
    auto logger = Logger(path, 1000);
    const std::string line(99, 'x');  // 100 bytes with its newline
    for (int i = 0; i < 95; ++i) {
        logger->info(line);
    }
    // Written, not buffered: visible before any flush or close.
    std::uintmax_t total = 0;
    for (const char* suffix : {"", ".1", ".2", ".3"}) {
        ASSERT_TRUE(fs::exists(path + suffix)) << suffix;
        EXPECT_LE(fs::file_size(path + suffix), 1000u) << suffix;
        total += fs::file_size(path + suffix);
    }
    EXPECT_EQ(fs::file_size(path), 500u);  // 95 lines: 9 full files, then 5 lines
    // Three kept files of 1000 bytes plus the current 500; the other six full ones were dropped.
    EXPECT_EQ(total, 3500u);
    EXPECT_FALSE(fs::exists(path + ".4"));
}

}  // namespace
}  // namespace eng
