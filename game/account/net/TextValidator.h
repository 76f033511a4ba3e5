#pragma once

#include <cstddef>
#include <string_view>

namespace VelmoraID {

// The three text rules, over the expressions of Constants::PATTERN compiled with
// PCRE2 in UTF and UCP mode (\w, \d, \p{L}, \p{N} are Unicode classes). Each rule is false for
// an empty text, a text of white space only, a text that is not valid UTF-8 and a text longer than
// MAX_TEXT_BYTES (our bound: no address, nickname or password is that long, and it keeps the
// e-mail rule's backtracking cheap); otherwise it is whether the expression finds a match. Safe to
// call from any thread.
//
// Known differences from the dialect the expressions were first written for: PCRE2's \w is
// \p{L}, \p{N} and '_', not \p{L}, \p{Mn}, \p{Nd} and \p{Pc}; and quantifiers count code
// points, not UTF-16 units (a letter outside the BMP counts once here). Ordinary Latin, Cyrillic,
// Arabic and CJK text behaves the same.
class TextValidator {
  public:
    static constexpr std::size_t MAX_TEXT_BYTES = 1024;

    static bool ValidatePassword(std::string_view text);
    // Not anchored: true when any part of the text has the shape of an address. This rule also
    // chooses between `mail` and `login` in requests.
    static bool ValidateEmail(std::string_view text);
    static bool ValidateNickname(std::string_view text);
    // Empty or only white space, Unicode white space included: the rules' own blank test.
    static bool IsBlank(std::string_view text);
};

}  // namespace VelmoraID
