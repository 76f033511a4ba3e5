#pragma once

#include <string>
#include <string_view>

namespace AccountServer {

// Log lines of the service hold what clients sent (e-mails, nicknames). Control characters and
// the Unicode line breaks are written as escapes, so one request is always one line and a client
// cannot forge lines, such as a code for somebody else's e-mail.
class LogText {
  public:
    static std::string Printable(std::string_view text);
    static void Info(std::string_view text);
    static void Error(std::string_view text);
};

}  // namespace AccountServer
