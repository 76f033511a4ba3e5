/*
 * Checks the board server's small building blocks directly, with no Redis, no HTTP and no replay
 * player. Name rules, message signing, calendar days, submission ids and the HTML page are each
 * given fixed input and compared with exact results. The cases share no state, so they can run in
 * any order. Most of them put one good value beside near misses that must be turned down.
 */
#include <gtest/gtest.h>

#include <regex>

#include "BoardPage.h"
#include "BoardService.h"
#include "NameRules.h"
#include "SubmissionSignature.h"
#include "UtcDay.h"

namespace BoardServer {
namespace {

TEST(NameRulesTest, TakesPlainNamesOnly) {
    struct Case {
        std::string Name;
        bool Ok;
    };
    // The lengths sit on both sides of the limits: "Ann" has 3 characters and "ab" 2,
    // "Sixteen_chars-.1" has 16 and "Seventeen chars.x" 17. The string with a NUL inside is built
    // with an explicit length of 5, since a plain literal would end at the NUL and test only
    // "nul".
    const std::vector<Case> cases = {
        {"Ann", true},
        {"Sixteen_chars-.1", true},
        {"Two Words", true},
        {"ab", false},
        {"Seventeen chars.x", false},
        {" Lead", false},
        {"Trail ", false},
        {"Two  spaces", false},
        {"tab\there", false},
        {"new\nline", false},
        {std::string("nul\0x", 5), false},
        {"caf\xC3\xA9", false},  // non-ASCII letters are not taken
        {"a\xE2\x80\xA8"
         "b",
         false},  // a Unicode line separator
        {"<script>", false},
        {"quo\"te", false},
    };
    for (const auto& c : cases) {
        // Problem answers with a text, and an empty one means the name is accepted.
        EXPECT_EQ(NameRules::Problem(c.Name).empty(), c.Ok) << c.Name;
    }
    EXPECT_EQ(NameRules::Folded("MiXeD Case"), NameRules::Folded("mixed case"));
}

TEST(SubmissionSignatureTest, AnyChangedFieldBreaksTheSignature) {
    auto key = SigningKey::Generate();
    ASSERT_TRUE(key);
    const std::string sha = SubmissionSignature::Sha256Hex(std::string_view("replay"));
    const std::string player = SubmissionSignature::PlayerId(key->PublicKey());
    const auto message = SubmissionSignature::SubmitMessage(player, "endless", 1200, sha, "n", 7);
    const auto signature = key->Sign(message);
    EXPECT_TRUE(SubmissionSignature::Verify(key->PublicKey(), message, signature));
    // Each message differs from the signed one in a single argument, so a field left out of the
    // signed text would let its changed copy verify.
    for (const auto& changed : {
             SubmissionSignature::SubmitMessage(player, "endless", 1201, sha, "n", 7),
             SubmissionSignature::SubmitMessage(player, "arcade", 1200, sha, "n", 7),
             SubmissionSignature::SubmitMessage(player, "endless", 1200, sha, "m", 7),
             SubmissionSignature::SubmitMessage(player, "endless", 1200, sha, "n", 8),
             SubmissionSignature::SubmitMessage(
                 player, "endless", 1200, SubmissionSignature::Sha256Hex(std::string_view("x")),
                 "n", 7),
         }) {
        EXPECT_FALSE(SubmissionSignature::Verify(key->PublicKey(), changed, signature));
    }
    auto other = SigningKey::Generate();
    EXPECT_FALSE(SubmissionSignature::Verify(other->PublicKey(), message, signature));
    // A key restored from its private half signs as the original.
    auto restored = SigningKey::FromPrivate(key->PrivateKey());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->PublicKey(), key->PublicKey());
    EXPECT_TRUE(SubmissionSignature::Verify(key->PublicKey(), message, restored->Sign(message)));
    // One byte short: a signature of the wrong length has to be answered with false.
    std::vector<std::uint8_t> truncated(signature.begin(), signature.end() - 1);
    EXPECT_FALSE(SubmissionSignature::Verify(key->PublicKey(), message, truncated));
}

TEST(UtcDayTest, ReadsAndWritesCalendarDates) {
    EXPECT_EQ(UtcDay::Of(0), "1970-01-01");
    // Start gives the first second of a day, so one second less is 23:59:59 on the day before.
    EXPECT_EQ(UtcDay::Of(*UtcDay::Start("2027-01-05") - 1), "2027-01-04");
    EXPECT_EQ(UtcDay::Of(*UtcDay::Start("2028-02-29")), "2028-02-29");
    // In turn: a day February lacks, a month 13, an unpadded month, no dashes, a letter in the
    // day, and nothing at all.
    for (const char* bad :
         {"2027-02-30", "2027-13-01", "2027-1-01", "20270101", "2027-01-0x", ""}) {
        EXPECT_FALSE(UtcDay::Start(bad)) << bad;
    }
}

TEST(SubmissionIdTest, NamesItsBoard) {
    const std::string id = SubmissionId("endless", "player", "sha");
    EXPECT_EQ(BoardOfSubmission(id), "endless");
    EXPECT_NE(id, SubmissionId("endless", "other", "sha"));
    // No dot, no board before the dot, a tail that is not a digest, and upper-case hex digits:
    // each gives an empty board name.
    for (const char* bad : {"endless", ".0123456789abcdef0123456789abcdef", "endless.xyz",
                            "endless.0123456789ABCDEF0123456789abcdef"}) {
        EXPECT_EQ(BoardOfSubmission(bad), "") << bad;
    }
}

TEST(BoardPageTest, ShowsRanksNamesScoresAndEscapesEveryText) {
    PageModel model;
    model.Today = "2027-01-04";
    model.Tables.push_back({"endless",
                            true,
                            {{1, "Alice", 1200, "/replays/endless/daily-2027-01-04/ab"},
                             {2, "<img src=x onerror=alert(1)>&\"'", 900, ""}}});
    model.Tables.push_back({"endless", false, {}});
    const std::string html = RenderBoardPage(model);
    // The raw tag must not appear anywhere in the page, whichever part of it shows the name.
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;&amp;&quot;&#39;"), std::string::npos);
    // The name cell matches up to the next "<", so an unescaped tag in a name would also drop that
    // row from the ranks collected below.
    const std::regex row(
        R"re(<td class="rank">(\d+)</td><td class="name">([^<]*)</td><td class="score">(\d+)</td>)re");
    std::vector<std::string> ranks;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row);
         it != std::sregex_iterator(); ++it) {
        ranks.push_back((*it)[1].str() + " " + (*it)[3].str());
    }
    EXPECT_EQ(ranks, (std::vector<std::string>{"1 1200", "2 900"}));
    EXPECT_NE(html.find("href=\"/replays/endless/daily-2027-01-04/ab\""), std::string::npos);
    EXPECT_NE(html.find("No scores yet."), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
}

}  // namespace
}  // namespace BoardServer
