#pragma once

#include <cstddef>
#include <string_view>

namespace AccountServer {

// Finds where one HTTP/1.1 request ends in the bytes a connection has sent so far, so a
// connection is handed to the HTTP layer only once its request is whole and no thread waits on a
// slow client. The framing follows what the HTTP layer reads: lines end at LF, the head ends at
// the first bare CRLF line after the request line, the body is Content-Length bytes or chunks
// ending in a zero-size chunk and one CRLF line. Feed it the connection's whole buffer each time
// more arrives: it resumes where it stopped, so a trickling client costs what it sends.
class RequestFramer {
  public:
    enum class Verdict {
        Incomplete,    // wait for more
        Complete,      // Length bytes are one whole request
        HeadTooLarge,  // no end of the head within the head limit
        BodyTooLarge,  // the body is declared, or grows, beyond the body limit
        Malformed,     // the framing cannot be read (a bad length or chunk line)
    };

    RequestFramer(std::size_t maxHead, std::size_t maxBody);

    // `buffer` starts with the request and holds at least what the last call was given.
    Verdict Feed(std::string_view buffer);
    // After Complete: the request's size in bytes.
    std::size_t Length() const { return _length; }
    // The head is whole, the body is not, and the client waits for "100 Continue" to send it.
    bool WaitsForContinue() const;
    // Where the head's "Expect: 100-continue" line lies (Size 0: none). Dropping it before the
    // request is handled keeps a second interim reply off the wire.
    std::size_t ExpectFrom() const { return _expectFrom; }
    std::size_t ExpectSize() const { return _expectSize; }
    // Starts over for the connection's next request (its bytes then begin at offset 0).
    void Reset();

  private:
    Verdict Scan(std::string_view buffer);
    Verdict ScanHead(std::string_view buffer);
    Verdict ReadHeader(std::string_view line, std::size_t from);
    Verdict ScanChunks(std::string_view buffer);

    std::size_t _maxHead;
    std::size_t _maxBody;
    // Head: the offset up to which lines were read, and whether the request line was among them.
    std::size_t _scanned = 0;
    bool _requestLineRead = false;
    std::size_t _headLength = 0;  // 0 until the head is whole
    bool _chunked = false;
    bool _hasLength = false;
    std::size_t _contentLength = 0;
    std::size_t _expectFrom = 0;
    std::size_t _expectSize = 0;
    // Chunks: the offset of the next chunk line, the data so far, and whether the last chunk
    // (size 0) was read.
    std::size_t _chunkAt = 0;
    std::size_t _chunkData = 0;
    bool _lastChunk = false;
    std::size_t _length = 0;
    // Once the request is whole or refused, the answer stays.
    Verdict _verdict = Verdict::Incomplete;
};

}  // namespace AccountServer
