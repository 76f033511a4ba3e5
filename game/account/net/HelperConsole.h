#pragma once

#include <string_view>

namespace VelmoraID {

enum class LogColor { red = 0, green = 1, yellow = 2 };

// The module's log facade. Every operation writes nothing: that is the intended
// behaviour. Messages that must reach the log go to eng::Log directly.
class HelperConsole {
  public:
    static void Log(std::string_view text, std::string_view tag);
    static void Log(std::string_view text, LogColor color, std::string_view tag);
    static void LogError(std::string_view text, std::string_view tag);
};

}  // namespace VelmoraID
