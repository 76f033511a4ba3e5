#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace mergeglass {

// The one exit code of every usage error, whichever check finds it, so scripts can tell a
// mistyped command from a run that failed.
constexpr int USAGE_ERROR = 2;

// Prints "<program>: <message>" on stderr and gives USAGE_ERROR.
int RefuseUsage(const std::string& program, const std::string& message);

// Parses argv with `app`. Nothing when the program goes on; otherwise its exit code: 0 after
// --help, USAGE_ERROR after the reason on stderr. A flag given a value (--headless=yes) is
// refused: the parser would quietly read the value as on or off.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv,
                                    const std::string& program);

// A decimal whole number from `min` to `max`, written back in plain form for the option's own
// conversion (which would read "010" as octal, "0x10" as hex and skip leading blanks).
CLI::Validator WholeNumber(std::int64_t min, std::int64_t max);

}  // namespace mergeglass
