/*
 * Runs sample texts through the static checks of TextValidator and compares each verdict with the
 * expected one. The table test sends its rows through Apply, which picks the check named by the
 * row, so one loop serves three rules. The second test calls the validator directly, with long
 * texts, to hold down the time of the e-mail search and to probe the length bound from both sides.
 * The tests share no state and can run in any order.
 */
#include "account/net/TextValidator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace VelmoraID {
namespace {

enum class Rule { Password, Email, Nickname };

// Text is a std::string so that a row can own a generated text such as twenty n's. Why only feeds
// the failure message.
struct RuleCase {
    Rule Which;
    std::string Text;
    bool Valid;
    const char* Why;
};

// The switch has no default, and the false at the end is reached only by a value outside the enum.
// Such a value would fail just the rows that expect true.
bool Apply(Rule rule, std::string_view text) {
    switch (rule) {
        case Rule::Password:
            return TextValidator::ValidatePassword(text);
        case Rule::Email:
            return TextValidator::ValidateEmail(text);
        case Rule::Nickname:
            return TextValidator::ValidateNickname(text);
    }
    return false;
}

// The three rules in one table, with its edge cases.
TEST(TextValidator, RulesTable) {
    // The nickname rows show that length is counted in characters, not bytes: twenty Cyrillic
    // letters take 40 bytes in UTF-8 and pass, while twenty-one n's take 21 bytes and fail.
    const RuleCase cases[] = {
        // Password: >= 6 of Latin/basic Cyrillic letters, digits, ! @ # $ % *; a letter and a
        // digit.
        {Rule::Password, "abcdef", false, "six letters, no digit"},
        {Rule::Password, "123456", false, "six digits, no letter"},
        {Rule::Password, "abc12", false, "five characters"},
        {Rule::Password, "abc123", true, "six characters, a letter and a digit"},
        {Rule::Password, "Secret12!@#$%*", true, "the six signs"},
        {Rule::Password, "пароль1", true, "basic Cyrillic"},
        {Rule::Password, "ёжик123", false, "ё is outside а-я"},
        {Rule::Password, "Ёжик123", false, "Ё is outside А-Я"},
        {Rule::Password, "abc 123", false, "a space inside"},
        {Rule::Password, " abc123", false, "a space in front"},
        {Rule::Password, "abc123&", false, "a sign outside the six"},
        {Rule::Password, "abcdé1", false, "a Latin letter with an accent"},
        {Rule::Password, "abc١٢٣", true, "\\d is Unicode: Arabic-Indic digits count"},
        {Rule::Password, "abc123\n", true, "$ also matches before a final line feed"},
        {Rule::Password, "", false, "empty"},
        {Rule::Password, "      ", false, "white space only"},
        // E-mail: not anchored, any part shaped like an address.
        {Rule::Email, "player@example.com", true, "plain address"},
        {Rule::Email, "first.last+tag@mail.example.co.uk", true, "dots, plus, subdomains"},
        {Rule::Email, "write to me: pilot@glass.io today", true, "an address inside other words"},
        {Rule::Email, "user@localhost", false, "no dot after the at sign"},
        {Rule::Email, "user@.com", false, "nothing between at sign and dot"},
        {Rule::Email, "@example.com", false, "nothing before the at sign"},
        {Rule::Email, "pilot_7", false, "a nickname"},
        {Rule::Email, "иван@почта.рф", true, "\\w is Unicode"},
        {Rule::Email, "a@b.c", true, "shortest shape"},
        {Rule::Email, "\t \xc2\xa0\xe3\x80\x80", false, "Unicode white space only"},
        {Rule::Email,
         "user@exa\xff"
         "mple.com",
         false, "invalid UTF-8"},
        // Nickname: 3 to 20 letters or numbers of any script, '_' or '-'.
        {Rule::Nickname, "ab", false, "two characters"},
        {Rule::Nickname, "abc", true, "three characters"},
        {Rule::Nickname, std::string(20, 'n'), true, "twenty characters"},
        {Rule::Nickname, std::string(21, 'n'), false, "twenty-one characters"},
        {Rule::Nickname, "Иван_Петров-2", true, "Cyrillic"},
        {Rule::Nickname, "محمد", true, "Arabic"},
        {Rule::Nickname, "名字好", true, "CJK, three characters of three bytes each"},
        {Rule::Nickname, "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", true, "twenty two-byte characters"},
        {Rule::Nickname, "pilot 7", false, "a space"},
        {Rule::Nickname, "pilot.7", false, "a dot"},
        {Rule::Nickname, "pilot@x", false, "an at sign"},
        {Rule::Nickname, "", false, "empty"},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(Apply(c.Which, c.Text), c.Valid) << c.Why << ": \"" << c.Text << "\"";
    }
}

// Address-like junk must not hang the e-mail rule (its nested groups backtrack): texts up to the
// bound are searched quickly, longer ones are refused without a search.
TEST(TextValidator, PathologicalInputStaysCheap) {
    // Builds an at sign followed by as many "a." pairs as fit, so the result never passes the
    // limit for one byte or more: 8 gives 7 bytes, since 7 + 2 is over 8. Nothing stands before
    // the only at sign, so the text holds no address at any length.
    auto junk = [](std::size_t bytes) {
        std::string text = "@";
        while (text.size() + 2 <= bytes) {
            text += "a.";
        }
        return text;
    };
    // A steady clock cannot jump when the system time is adjusted. The span covers building the
    // junk as well as checking it.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(TextValidator::ValidateEmail(junk(TextValidator::MAX_TEXT_BYTES)));
    }
    EXPECT_FALSE(TextValidator::ValidateEmail(junk(1 << 20)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // The first address is MAX_TEXT_BYTES - 8 + 7, one byte under the bound, and the second is
    // MAX_TEXT_BYTES - 8 + 10, two bytes over it. Both have the shape of an address, so only the
    // length separates the verdicts.
    std::string longAddress(TextValidator::MAX_TEXT_BYTES - 8, 'a');
    EXPECT_TRUE(TextValidator::ValidateEmail(longAddress + "@b.c.de"));
    EXPECT_FALSE(TextValidator::ValidateEmail(longAddress + "@b.c.def.g")) << "over the bound";
    // The text has letters and a digit and no forbidden sign, so its refusal has to come from its
    // length of 2001 bytes.
    EXPECT_FALSE(TextValidator::ValidatePassword(std::string(2000, 'a') + "1"));
}

}  // namespace
}  // namespace VelmoraID
