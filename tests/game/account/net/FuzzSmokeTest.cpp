// Runs every fuzz entry of fuzz/account/ on a handful of malformed and edge inputs, so builds
// without libFuzzer exercise them too. An entry traps when a property breaks.
#include "AccountFuzzEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VelmoraID {
namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

// One shared list for all entries, so each entry also sees inputs shaped for the others. It mixes
// broken JSON, duplicate keys, deep nesting, invalid UTF-8, escaped bodies and numbers just
// outside integer ranges, such as -2147483649, one below the 32-bit minimum. The input that starts
// with a zero byte is built with an explicit length, because a plain literal would end at that
// byte and become empty.
const std::vector<std::string>& Inputs() {
    static const std::vector<std::string> inputs = {
        "",
        "{",
        "}",
        "null",
        "[]",
        "{}",
        std::string("\x00\x01\x02", 3),
        "{\"result\":\"ok\",\"atoken\":\"t\",\"mhash\":\"m\",\"login\":\"n\"}",
        "{\"result\":null,\"atoken\":7}",
        "{\"data\":{\"a\":\"1\",\"a\":\"2\"},\"user\":true}",
        "{\"data\":{\"k\":{\"nested\":1}}}",
        "{\"errorcode\":300,\"message\":\"m\",\"retry_after\":-62135596801}",
        "{\"errorcode\":1e3,\"retry_after\":18446744073709551615}",
        "{\"errorcode\":-2147483649}",
        "{\"message\":\"\\ud800\"}",
        "{\"message\":\"\xff\xfe\"}",
        std::string(1, '\x84') + "{\"errorcode\":300,\"message\":\"x\"}",  // 400 + transport flag
        std::string(1, '\x04') + "{\"errorcode\":300}",                    // 400 maintenance
        std::string(2000, '['),
        std::string(2000, '{'),
        "%7b%22gmid%22%3a1%2c%22mail%22%3anull%7d",
        "%7b%22is_remember%22%3a256%7d",
        "%zz%",
        "%7b%22data%22%3a%7b%22k%22%3a%22v%22%7d%7d",
        "{\"MailHash\":\"h\",\"Nickname\":\"n\",\"Token\":\"t\",\"LastAuthorization\":1}",
        "{\"LastAuthorization\":9223372036854775808}",
        "vid1:",
        "vid1:====",
        "vid1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
    };
    // Returning a reference is fine because the static list lives until the program ends.
    return inputs;
}

TEST(FuzzSmoke, EveryEntryTakesMalformedInput) {
    // Each function is paired with its name so that a failed expectation can say which entry it
    // came from. A new entry has to be added here to be run by this test.
    const std::pair<const char*, Entry> entries[] = {
        {"RequestOkResult", Fuzz::RequestOkResult},
        {"AccountResult", Fuzz::AccountResult},
        {"AccountLoginResult", Fuzz::AccountLoginResult},
        {"PingResult", Fuzz::PingResult},
        {"RequestErrorResult", Fuzz::RequestErrorResult},
        {"TechErrorResult", Fuzz::TechErrorResult},
        {"ReplyMapping", Fuzz::ReplyMapping},
        {"RequestRecords", Fuzz::RequestRecords},
        {"StoredProfile", Fuzz::StoredProfile},
    };
    for (const auto& [name, entry] : entries) {
        for (const auto& input : Inputs()) {
            // The entries take raw bytes and a length, so embedded zero bytes reach them intact.
            // Zero is the normal return value; a broken property stops the process instead of
            // returning.
            EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0)
                << name;
        }
    }
}

}  // namespace
}  // namespace VelmoraID
