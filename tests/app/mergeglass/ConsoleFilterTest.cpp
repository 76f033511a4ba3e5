/*
 * Runs ConsoleFilter::Shows over a table of log lines and compares each answer with the expected
 * one, so a change to the filter's rules needs matching rows here. The level alone does not settle
 * the answer: the table holds both hidden and shown lines at Warning and at Error.
 */
#include <gtest/gtest.h>

#include "ConsoleFilter.h"

namespace {

using eng::LogLevel;

// The wording counts: at Error, "Failed to load SaveData data" is hidden, while the same words
// followed by ". Error: unexpected end of input" are shown.
struct Line {
    LogLevel Level;
    const char* Text;
    bool Shown;
};

// The game's own flow at warning and error level stays in the file; problems reach the terminal.
const Line LINES[] = {
    {LogLevel::Info, "Saved SaveData data: {}", false},
    {LogLevel::Info, "Open MainMenu", false},
    {LogLevel::Error, "Failed to load SaveData data", false},
    {LogLevel::Error, "Failed to load List`1 data", false},
    {LogLevel::Error, "Failed to load SaveData data. Error: unexpected end of input", true},
    {LogLevel::Error, "Wait for choice call", false},
    {LogLevel::Error, "End Game default", false},
    {LogLevel::Warning, "Start session Default", false},
    {LogLevel::Error, "ads is Failed", false},
    {LogLevel::Error, "Stert stitial delay", false},
    {LogLevel::Warning, "Booster Slime", false},
    {LogLevel::Error, "Spheres to explode 4", false},
    {LogLevel::Error, "TestLB: LoadLBScores", false},
    {LogLevel::Warning, "No empty audio source", false},
    {LogLevel::Error, "No sphere extension templates are configured", true},
    {LogLevel::Warning, "Unreadable player record kept aside as LocalData.corrupt-1", true},
    {LogLevel::Error, "The account module cannot start: account.game_id is not a whole number",
     true},
    {LogLevel::Warning, "No picture of the final glass", true},
    {LogLevel::Error, "Failed to save SaveData data. Error: disk full", true},
};

TEST(ConsoleFilterTest, ShowsProblemsAndKeepsTheGamesOwnFlowInTheFile) {
    for (const Line& line : LINES) {
        // One test covers the whole table, so the trace puts the row's text into a failure report.
        SCOPED_TRACE(line.Text);
        EXPECT_EQ(ConsoleFilter::Shows(line.Level, line.Text), line.Shown);
    }
}

}  // namespace
