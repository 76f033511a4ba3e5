#include "NameText.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/Log.h"

namespace AccountServer {
namespace {

// One group per kind, so the refusal can say which.
constexpr std::string_view PATTERN = R"((\p{Cc})|(\p{Cf})|(\p{Zl})|(\p{Zp})|(\p{Zs}))";
constexpr std::array<const char*, 5> KINDS = {"a control character", "a format character",
                                              "a line separator", "a paragraph separator",
                                              "a space"};

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

const pcre2_code* Compiled() {
    static const std::unique_ptr<pcre2_code, CodeDeleter> code([] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* compiled =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(PATTERN.data()), PATTERN.size(),
                          PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
        if (compiled == nullptr) {
            eng::Log::Error("The name rule does not compile");
            std::abort();  // a programmer mistake in PATTERN
        }
        return compiled;
    }());
    return code.get();
}

// The code point that starts at `at` in valid UTF-8.
unsigned CodePointAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned first = byte(0);
    if (first < 0x80) {
        return first;
    }
    const int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
    unsigned value = first & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i) {
        value = (value << 6) | (byte(static_cast<std::size_t>(i)) & 0x3Fu);
    }
    return value;
}

}  // namespace

std::optional<std::string> NameText::Flaw(std::string_view text) {
    const pcre2_code* code = Compiled();
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code, nullptr));
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                               data.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) {
        return std::nullopt;
    }
    if (rc < 0) {
        return std::string("is not UTF-8 text");  // the only other failure of this pattern
    }
    const PCRE2_SIZE* groups = pcre2_get_ovector_pointer(data.get());
    std::size_t kind = 0;
    while (kind + 1 < KINDS.size() && groups[2 * (kind + 1)] == PCRE2_UNSET) {
        ++kind;
    }
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", CodePointAt(text, groups[0]));
    return std::string("holds ") + codePoint + ", " + KINDS[kind];
}

}  // namespace AccountServer
