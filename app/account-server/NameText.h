#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace AccountServer {

// Texts that name a person or an address (e-mail, nickname, what was typed to sign in or to
// recover) are refused when they hold a control character (Unicode Cc: NUL, CR, LF, ESC, DEL,
// NEL…), a format character (Cf: zero-width space, bidirectional overrides, the byte-order
// mark…) or a separator (Z: line and paragraph separators and every space, the plain one too,
// since neither an address nor a nickname holds one), or are not UTF-8. Such a text would
// otherwise be mailed to, stored and shown: an address with a line break in it, or a nickname
// that looks like another one. Safe from any thread.
class NameText {
  public:
    // Nothing when the text is acceptable; else what is wrong with it, in a few words for the
    // refusal ("holds U+000D, a control character").
    static std::optional<std::string> Flaw(std::string_view text);
};

}  // namespace AccountServer
