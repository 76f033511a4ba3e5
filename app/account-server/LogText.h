#pragma once

#include <string>
#include <string_view>

namespace AccountServer {

// Log lines of the service hold what clients sent (e-mails, nicknames). Control characters, the
// Unicode line breaks and the invisible format characters (bidirectional overrides, zero-width
// characters) are written as escapes, so one request is always one line that reads as it is, and
// a client cannot forge lines, such as a code for somebody else's e-mail.
class LogText {
  public:
    static std::string Printable(std::string_view text);
    static void Info(std::string_view text);
    static void Error(std::string_view text);
};

}  // namespace AccountServer
