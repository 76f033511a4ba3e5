#include "ConsoleFilter.h"

#include <array>

namespace {

// Written at warning or error level by the game, though they report no problem.
constexpr std::array<std::string_view, 12> DIAGNOSTIC_LINES = {
    "Wait for choice call",          "End Game default",
    "Stert stitial delay",           "Execute explode",
    "Stitial was canceled by IsNotGameScreen", "Stitial was canceled by rewardProcess",
    "Stitial was canceled by token", "Stitial was canceled by tutor",
    "TestLB: LoadDailyScores",       "TestLB: LoadLBScores",
    "TestLB: LoadLeadDaily",         "No empty audio source"};
constexpr std::array<std::string_view, 5> DIAGNOSTIC_STARTS = {
    "Start session ", "ads is ", "Booster ", "Spheres to explode ", "Direction ("};

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// "Failed to load <type> data" alone says a key is not stored yet; a read that failed goes on
// with ". Error: ..." and is a real problem.
bool IsNothingStoredYet(std::string_view message) {
    constexpr std::string_view head = "Failed to load ";
    constexpr std::string_view tail = " data";
    return StartsWith(message, head) && message.size() > head.size() + tail.size() &&
           message.substr(message.size() - tail.size()) == tail &&
           message.find(". Error:") == std::string_view::npos;
}

}  // namespace

bool ConsoleFilter::Shows(eng::LogLevel level, std::string_view message) {
    if (level == eng::LogLevel::Info) {
        return false;
    }
    for (std::string_view line : DIAGNOSTIC_LINES) {
        if (message == line) {
            return false;
        }
    }
    for (std::string_view start : DIAGNOSTIC_STARTS) {
        if (StartsWith(message, start)) {
            return false;
        }
    }
    return !IsNothingStoredYet(message);
}
