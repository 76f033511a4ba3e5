#include "account/net/TextValidator.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "account/net/Constants.h"
#include "core/Log.h"

namespace VelmoraID {
namespace {

// The e-mail expression backtracks with the square of the length on address-like junk such as
// "a.a.a.…", and PCRE2's match limit counts per start position, so it cannot bound an unanchored
// search. A length bound does; within it a search costs well under a millisecond.
constexpr std::size_t MAX_TEXT_BYTES = TextValidator::MAX_TEXT_BYTES;
// A second guard for a pattern that misbehaves within the bound; hitting it means no match.
constexpr std::uint32_t MATCH_LIMIT = 1000000;

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct CompileContextDeleter {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};

// One compiled expression; compiled once, shared read-only by every thread.
class Pattern {
  public:
    explicit Pattern(std::string_view expression) {
        std::unique_ptr<pcre2_compile_context, CompileContextDeleter> compileContext(
            pcre2_compile_context_create(nullptr));
        // "." and "$" treat only LF as a line end, as the service's rules do.
        pcre2_set_newline(compileContext.get(), PCRE2_NEWLINE_LF);
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        _code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()),
                                  expression.size(), PCRE2_UTF | PCRE2_UCP, &errorCode,
                                  &errorOffset, compileContext.get()));
        if (!_code) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(errorCode, message, sizeof(message));
            eng::Log::Error("Velmora ID: text rule does not compile: " +
                            std::string(reinterpret_cast<const char*>(message)));
            std::abort();  // a programmer mistake in Constants::PATTERN
        }
        _matchContext.reset(pcre2_match_context_create(nullptr));
        pcre2_set_match_limit(_matchContext.get(), MATCH_LIMIT);
    }

    bool Finds(std::string_view text) const {
        std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
            pcre2_match_data_create_from_pattern(_code.get(), nullptr));
        int rc = pcre2_match(_code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                             0, data.get(), _matchContext.get());
        // Negative: no match, invalid UTF-8 or the match limit.
        return rc >= 0;
    }

  private:
    std::unique_ptr<pcre2_code, CodeDeleter> _code;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> _matchContext;
};

// String.IsNullOrWhiteSpace: empty, or only Unicode white space (Zs, Zl, Zp, TAB..CR, NEL).
bool IsBlank(std::string_view text) {
    static const Pattern blank(R"(\A[\p{Zs}\p{Zl}\p{Zp}\x{09}-\x{0D}\x{85}]*\z)");
    return text.empty() || blank.Finds(text);
}

bool Check(const Pattern& pattern, std::string_view text) {
    return text.size() <= MAX_TEXT_BYTES && !IsBlank(text) && pattern.Finds(text);
}

}  // namespace

bool TextValidator::ValidatePassword(std::string_view text) {
    static const Pattern pattern(Constants::PATTERN::PASSWORD);
    return Check(pattern, text);
}

bool TextValidator::ValidateEmail(std::string_view text) {
    static const Pattern pattern(Constants::PATTERN::EMAIL);
    return Check(pattern, text);
}

bool TextValidator::IsBlank(std::string_view text) {
    return VelmoraID::IsBlank(text);
}

bool TextValidator::ValidateNickname(std::string_view text) {
    static const Pattern pattern(Constants::PATTERN::NICKNAME);
    return Check(pattern, text);
}

}  // namespace VelmoraID
