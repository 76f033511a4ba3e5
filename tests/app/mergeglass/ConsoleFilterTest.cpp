/*
 * Sends one fixed table of lines through the real log, once with the console filter and once
 * verbose, and compares what reached stderr with what was expected. The log's settings are shared
 * by the whole process, so the helper that runs it sets them, captures the output and puts them
 * back before it returns. The quiet test also reads the log file, to show that a line hidden from
 * the terminal is still recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ConsoleFilter.h"

namespace {

using eng::LogChannel;
using eng::LogLevel;

// One log call and whether a quiet terminal shows it; the verbose test ignores OnTerminal.
struct Line {
    LogLevel Level;
    LogChannel Channel;
    const char* Text;
    bool OnTerminal;
};

// The game's notes on its flow stay in the file whatever their level; the program's problems
// reach the terminal.
const Line LINES[] = {
    {LogLevel::Info, LogChannel::Main, "Saved SaveData data: {}", false},
    {LogLevel::Error, LogChannel::Flow, "Failed to load SaveData data", false},
    {LogLevel::Error, LogChannel::Flow, "Wait for choice call", false},
    {LogLevel::Warning, LogChannel::Flow, "Damage 6", false},
    {LogLevel::Warning, LogChannel::Flow, "Start session Default", false},
    {LogLevel::Info, LogChannel::Flow, "Stert stitial delay", false},
    {LogLevel::Error, LogChannel::Main,
     "Failed to load SaveData data. Error: unexpected end of input", true},
    {LogLevel::Warning, LogChannel::Main,
     "Unreadable player record kept aside as LocalData.corrupt-1", true},
    {LogLevel::Error, LogChannel::Main, "No sphere extension templates are configured", true},
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes every line through the real log, configured as the program configures it, and returns
// what reached the terminal; the file is at `file`.
std::string RunLog(const std::filesystem::path& file, bool verbose) {
    eng::Log::SetConsoleFilter(verbose ? eng::Log::ConsoleFilter{} : &ConsoleFilter::Shows);
    eng::Log::SetConsoleShowsFlow(verbose);
    // Capture begins before the log is configured and ends after it is shut down, so output
    // written to stderr while opening or closing is in the result too.
    testing::internal::CaptureStderr();
    eng::Log::Configure(file.string(), true);
    for (const Line& line : LINES) {
        eng::Log::Write(line.Level, line.Text, line.Channel);
    }
    eng::Log::Shutdown();
    eng::Log::Configure({}, false);
    std::string terminal = testing::internal::GetCapturedStderr();
    // Both settings outlive this call, so a verbose run would otherwise leak into the next test.
    eng::Log::SetConsoleFilter({});
    eng::Log::SetConsoleShowsFlow(false);
    return terminal;
}

TEST(ConsoleFilterTest, FlowLinesStayInTheFileAndProblemsReachTheTerminal) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("mg-console-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string terminal = RunLog(folder / "quiet.log", false);
    const std::string file = ReadAll(folder / "quiet.log");
    for (const Line& line : LINES) {
        SCOPED_TRACE(line.Text);
        // The closing bracket before and the newline after pin the match to a whole message.
        // Without the newline, the hidden "Failed to load SaveData data" would be found inside the
        // shown line that goes on with ". Error: unexpected end of input".
        const std::string whole = std::string("] ") + line.Text + "\n";
        EXPECT_EQ(terminal.find(whole) != std::string::npos, line.OnTerminal) << terminal;
        // The file keeps every line at the level it was given (spdlog's level names).
        const char* level = line.Level == LogLevel::Warning ? "warning"
                            : line.Level == LogLevel::Error ? "error"
                                                            : "info";
        // For a Flow error this looks for "[error] Wait for choice call" and a newline, so a line
        // filed under another level fails.
        EXPECT_NE(file.find(std::string("[") + level + whole), std::string::npos) << file;
    }
    std::filesystem::remove_all(folder);
}

TEST(ConsoleFilterTest, AVerboseTerminalShowsEveryLineOfBothChannels) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("mg-console-v-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string terminal = RunLog(folder / "verbose.log", true);
    for (const Line& line : LINES) {
        SCOPED_TRACE(line.Text);
        EXPECT_NE(terminal.find(std::string("] ") + line.Text + "\n"), std::string::npos)
            << terminal;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
