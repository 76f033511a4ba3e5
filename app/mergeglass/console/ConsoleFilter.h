#pragma once

#include <string_view>

#include "core/Log.h"

// What the terminal shows of the program's log lines when it is not asked to be verbose:
// warnings and errors. The game's notes on its own flow are another channel (eng::FlowLog) and
// never reach this filter; the log file keeps every line.
class ConsoleFilter {
  public:
    static bool Shows(eng::LogLevel level, std::string_view message);
};
