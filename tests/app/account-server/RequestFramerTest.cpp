/*
 * Runs a table of byte strings through RequestFramer and compares the verdicts, then follows one
 * connection through an Expect header and a reset. Each table case is fed twice to fresh framers,
 * once in one piece and once as a growing prefix, so a verdict can't depend on how the bytes were
 * split. Feed is handed the whole buffer received so far, not just the new bytes, and the lengths
 * and offsets it reports count from the start of that buffer. Reset comes between two requests on
 * one framer.
 */
#include <gtest/gtest.h>

#include <string>

#include "RequestFramer.h"

namespace AccountServer {
namespace {

using Verdict = RequestFramer::Verdict;

// The limits are small so that short literals can cross them: a declared length of 65 is one byte
// too many.
constexpr std::size_t MAX_HEAD = 256;
constexpr std::size_t MAX_BODY = 64;

// Left open on purpose: there is no blank line yet, so each case can add its own headers and end
// the head itself.
const std::string POST = "POST /p HTTP/1.1\r\nHost: h\r\n";

struct Case {
    const char* Why;
    std::string Bytes;
    Verdict Expected;
    // For Complete: where the request ends, when bytes of the next one follow (0: at the end).
    std::size_t Length = 0;
};

// Fed whole and fed a byte at a time, as a trickling client sends it, the framer reaches the
// same verdict; before a request is whole it only ever says to wait.
TEST(RequestFramer, FindsWhereARequestEndsOrWhyItIsRefused) {
    const std::string get = "GET /p HTTP/1.1\r\nHost: h\r\n\r\n";
    const std::string five = POST + "Content-Length: 5\r\n\r\nhello";
    const std::string chunked =
        POST + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3;x=y\r\nabc\r\n0\r\n\r\n";
    // Chunk sizes are hexadecimal: "30" announces 48 bytes, so the first chunk fits into 64 and
    // the second size line brings the total to 96. That refusal is due before any byte of the
    // second chunk arrives. The absurd length doesn't fit 64 bits and must count as too large, not
    // wrap round to a small number.
    const Case cases[] = {
        {"no body", get, Verdict::Complete},
        {"a body of Content-Length bytes", five, Verdict::Complete},
        {"a second request behind the first", five + get, Verdict::Complete, five.size()},
        {"header names in any case", POST + "content-LENGTH:  2 \r\n\r\nhi", Verdict::Complete},
        {"chunks, one with an extension", chunked, Verdict::Complete},
        {"chunked wins over a length",
         POST + "Content-Length: 3\r\nTransfer-Encoding: Chunked\r\n\r\n0\r\n\r\n",
         Verdict::Complete},
        // The HTTP layer skips a line without CR, so its "length" does not count.
        {"a header line ending in LF only", POST + "Content-Length: 9\n\r\n", Verdict::Complete},
        {"a declared body above the limit", POST + "Content-Length: 65\r\n\r\n",
         Verdict::BodyTooLarge},
        {"an absurd length", POST + "Content-Length: 99999999999999999999999\r\n\r\n",
         Verdict::BodyTooLarge},
        {"chunks above the limit",
         POST + "Transfer-Encoding: chunked\r\n\r\n30\r\n" + std::string(48, 'a') + "\r\n30\r\n",
         Verdict::BodyTooLarge},
        {"a head above the limit", POST + "X: " + std::string(MAX_HEAD, 'a') + "\r\n\r\n",
         Verdict::HeadTooLarge},
        {"a length that is no number", POST + "Content-Length: 1x\r\n\r\n", Verdict::Malformed},
        {"an empty length", POST + "Content-Length:\r\n\r\n", Verdict::Malformed},
        {"an empty request line", "\r\nHost: h\r\n\r\n", Verdict::Malformed},
        {"a chunk size that is no number", POST + "Transfer-Encoding: chunked\r\n\r\nzz\r\n",
         Verdict::Malformed},
        {"chunk data without its CRLF", POST + "Transfer-Encoding: chunked\r\n\r\n2\r\nabcd\r\n",
         Verdict::Malformed},
        {"a trailer after the last chunk",
         POST + "Transfer-Encoding: chunked\r\n\r\n0\r\nX: y\r\n\r\n", Verdict::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        const std::size_t length = c.Length > 0 ? c.Length : c.Bytes.size();
        RequestFramer whole(MAX_HEAD, MAX_BODY);
        EXPECT_EQ(whole.Feed(c.Bytes), c.Expected);
        if (c.Expected == Verdict::Complete) {
            EXPECT_EQ(whole.Length(), length);
        }
        RequestFramer trickled(MAX_HEAD, MAX_BODY);
        Verdict verdict = Verdict::Incomplete;
        std::size_t at = 0;
        while (verdict == Verdict::Incomplete && at < c.Bytes.size()) {
            // The prefix grows by one byte per turn, so `at` is the number of bytes fed when the
            // verdict falls.
            verdict = trickled.Feed(std::string_view(c.Bytes).substr(0, ++at));
        }
        EXPECT_EQ(verdict, c.Expected);
        if (c.Expected == Verdict::Complete) {
            // With a second request behind the first, 81 bytes are on offer but the loop must stop
            // at 53, the size of the first. Refusals have no such check, as they may come before
            // the last byte.
            EXPECT_EQ(at, length) << "whole only once its last byte is in";
            EXPECT_EQ(trickled.Length(), length);
        }
    }
}

TEST(RequestFramer, AClientWaitingForContinueIsToldWhereItsExpectLineIs) {
    const std::string expect = "Expect: 100-continue\r\n";
    const std::string head = POST + expect + "Content-Length: 4\r\n\r\n";
    RequestFramer framer(MAX_HEAD, MAX_BODY);
    // Only the final LF is held back, the last moment at which the head is still open.
    EXPECT_EQ(framer.Feed(head.substr(0, head.size() - 1)), Verdict::Incomplete);
    EXPECT_FALSE(framer.WaitsForContinue()) << "not before the head is whole";
    EXPECT_EQ(framer.Feed(head), Verdict::Incomplete);
    EXPECT_TRUE(framer.WaitsForContinue());
    EXPECT_EQ(framer.Feed(head + "body"), Verdict::Complete);
    EXPECT_FALSE(framer.WaitsForContinue());
    // The reported range covers the whole line with its CRLF: 22 bytes from offset 27, right
    // behind the request line and Host.
    EXPECT_EQ(head.substr(framer.ExpectFrom(), framer.ExpectSize()), expect);

    // The next request on the connection starts afresh.
    framer.Reset();
    const std::string plain = POST + "Content-Length: 0\r\n\r\n";
    EXPECT_EQ(framer.Feed(plain), Verdict::Complete);
    EXPECT_EQ(framer.Length(), plain.size());
    // A size left over from the first request would point into bytes that are no Expect line in
    // this one.
    EXPECT_EQ(framer.ExpectSize(), 0u);
}

}  // namespace
}  // namespace AccountServer
