/*
 * Finds the end of one HTTP request in a buffer that grows between calls. Feed runs Scan, which
 * reads the head line by line through ScanHead and ReadHeader, then either walks the chunks or
 * compares what has arrived with Content-Length. Offsets kept in the object let the next call go
 * on from the last unfinished line or chunk. The first verdict other than Incomplete is kept until
 * Reset, so one object serves one request at a time.
 */
#include "RequestFramer.h"

#include "account/net/FormEncoding.h"

#include <cctype>

namespace AccountServer {
namespace {

// A chunk-size line or the line after the last chunk longer than this is not a client of ours.
constexpr std::size_t MAX_CHUNK_LINE = 1024;
// Enough digits for any length a body limit would allow, and far below overflow.
constexpr std::size_t MAX_LENGTH_DIGITS = 15;

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char above 127 may be,
        // hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

RequestFramer::RequestFramer(std::size_t maxHead, std::size_t maxBody)
    : _maxHead(maxHead), _maxBody(maxBody) {}

// Assigning a fresh object puts every offset, flag and the kept verdict back to its default; the
// two limits carry over.
void RequestFramer::Reset() {
    *this = RequestFramer(_maxHead, _maxBody);
}

bool RequestFramer::WaitsForContinue() const {
    // _length stays 0 until the request is whole, so it doubles as the "not complete" mark.
    return _headLength > 0 && _expectSize > 0 && _length == 0;
}

RequestFramer::Verdict RequestFramer::Feed(std::string_view buffer) {
    if (_verdict == Verdict::Incomplete) {
        _verdict = Scan(buffer);
    }
    return _verdict;
}

RequestFramer::Verdict RequestFramer::Scan(std::string_view buffer) {
    if (_headLength == 0) {
        if (Verdict head = ScanHead(buffer); head != Verdict::Complete) {
            return head;
        }
    }
    // Chunked framing wins over Content-Length, even one beyond the body limit.
    if (_chunked) {
        return ScanChunks(buffer);
    }
    if (_contentLength > _maxBody) {
        return Verdict::BodyTooLarge;
    }
    // The head lies inside the buffer, so the subtraction cannot wrap. With a 100-byte head and a
    // length of 50, 149 bytes are Incomplete and 150 are Complete; further bytes belong to the
    // next request.
    if (buffer.size() - _headLength < _contentLength) {
        return Verdict::Incomplete;
    }
    _length = _headLength + _contentLength;
    return Verdict::Complete;
}

// Complete here means the head is whole.
RequestFramer::Verdict RequestFramer::ScanHead(std::string_view buffer) {
    while (true) {
        const std::size_t end = buffer.find('\n', _scanned);
        // A line may end exactly at the limit. If the line is still open, the buffer may fill up
        // to _maxHead bytes before it is refused.
        if (end == std::string_view::npos || end + 1 > _maxHead) {
            return buffer.size() > _maxHead ? Verdict::HeadTooLarge : Verdict::Incomplete;
        }
        const std::string_view line = buffer.substr(_scanned, end + 1 - _scanned);
        const std::size_t from = _scanned;
        _scanned = end + 1;
        if (!_requestLineRead) {
            _requestLineRead = true;
            // The request line itself is not parsed here; it only must not be empty, or the blank
            // line would pass for the end of the head.
            if (line == "\r\n" || line == "\n") {
                return Verdict::Malformed;
            }
            continue;
        }
        if (line == "\r\n") {
            _headLength = _scanned;
            return Verdict::Complete;
        }
        if (Verdict header = ReadHeader(line, from); header != Verdict::Incomplete) {
            return header;
        }
    }
}

// Incomplete here means "go on reading the head".
RequestFramer::Verdict RequestFramer::ReadHeader(std::string_view line, std::size_t from) {
    // The HTTP layer skips lines that do not end in CRLF, and so do we.
    if (line.size() < 2 || line[line.size() - 2] != '\r') {
        return Verdict::Incomplete;
    }
    const std::string_view content = line.substr(0, line.size() - 2);
    const std::size_t colon = content.find(':');
    if (colon == std::string_view::npos) {
        return Verdict::Incomplete;
    }
    const std::string_view name = content.substr(0, colon);
    const std::string_view value = Trim(content.substr(colon + 1));
    // The first of each counts, as the HTTP layer reads them.
    if (SameName(name, "Content-Length") && !_hasLength) {
        _hasLength = true;
        if (value.empty()) {
            return Verdict::Malformed;
        }
        std::size_t length = 0;
        for (char c : value) {
            if (c < '0' || c > '9') {
                return Verdict::Malformed;
            }
            // Stopping the sum here prevents overflow. With a limit of 1000, "12345" stops at
            // 1234, and the 5 is only checked to be a digit.
            if (length > _maxBody) {
                // Keep checking that it is a number; its size is already too large.
                continue;
            }
            length = length * 10 + static_cast<std::size_t>(c - '0');
        }
        // More than 15 digits that still add up to an allowed size must start with zeros. One past
        // the limit makes Scan refuse the length.
        if (value.size() > MAX_LENGTH_DIGITS && length <= _maxBody) {
            length = _maxBody + 1;  // a zero-padded or absurd length
        }
        // A length that is too large is not refused yet, because a later header may still switch
        // to chunks.
        _contentLength = length;
    } else if (SameName(name, "Transfer-Encoding") && !_chunked) {
        _chunked = SameName(value, "chunked");
    } else if (SameName(name, "Expect") && _expectSize == 0 && value == "100-continue") {
        // The line is recorded with its CRLF, so cutting out this range leaves the neighbouring
        // head lines intact.
        _expectFrom = from;
        _expectSize = line.size();
    }
    return Verdict::Incomplete;
}

RequestFramer::Verdict RequestFramer::ScanChunks(std::string_view buffer) {
    // A whole head is never empty, so 0 can mean that no chunk was looked at yet.
    if (_chunkAt == 0) {
        _chunkAt = _headLength;
    }
    while (true) {
        const std::size_t end = buffer.find('\n', _chunkAt);
        if (end == std::string_view::npos) {
            return buffer.size() - _chunkAt > MAX_CHUNK_LINE ? Verdict::Malformed
                                                             : Verdict::Incomplete;
        }
        const std::string_view line = buffer.substr(_chunkAt, end + 1 - _chunkAt);
        if (line.size() > MAX_CHUNK_LINE) {
            return Verdict::Malformed;
        }
        if (_lastChunk) {
            // No trailers: the HTTP layer takes exactly one empty line after the last chunk.
            if (line != "\r\n") {
                return Verdict::Malformed;
            }
            _length = end + 1;
            return Verdict::Complete;
        }
        std::size_t size = 0;
        std::size_t digits = 0;
        // Reading stops at the first character that is not a hex digit, so "1a;x=y" gives 26 and
        // the rest of the line is ignored.
        while (digits < line.size() && VelmoraID::FormEncoding::HexValue(line[digits]) >= 0) {
            if (size <= _maxBody) {
                size = size * 16 +
                       static_cast<std::size_t>(VelmoraID::FormEncoding::HexValue(line[digits]));
            }
            ++digits;
        }
        if (digits == 0) {
            return Verdict::Malformed;
        }
        if (size == 0) {
            _lastChunk = true;
            _chunkAt = end + 1;
            continue;
        }
        // The declared size is refused before its data arrives. The first test also keeps the sum
        // in the second one small.
        if (size > _maxBody || _chunkData + size > _maxBody) {
            return Verdict::BodyTooLarge;
        }
        const std::size_t dataEnd = end + 1 + size;
        // _chunkAt has not moved, so the next call reads this size line again. For "5", CRLF,
        // "hello", CRLF at offset 100, the data ends at 108 and 110 bytes are needed.
        if (buffer.size() < dataEnd + 2) {
            return Verdict::Incomplete;
        }
        if (buffer.substr(dataEnd, 2) != "\r\n") {
            return Verdict::Malformed;
        }
        _chunkData += size;
        _chunkAt = dataEnd + 2;
    }
}

}  // namespace AccountServer
