#pragma once

#include <string_view>

#include "core/Log.h"

// What the terminal shows of the game's log when it is not asked to be verbose: warnings and
// errors, less the lines the game writes at those levels as plain diagnostics of its flow ("Wait
// for choice call", "Start session Default") and the missing-key line of a record that was never
// stored yet (a first start). The log file keeps every line.
class ConsoleFilter {
  public:
    static bool Shows(eng::LogLevel level, std::string_view message);
};
