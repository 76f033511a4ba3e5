#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/ReplayCodec.h"
#include "verify/ReplayVerifier.h"

// Replays from outside: whatever the bytes, the reader and the verifier answer with an error that
// says what is wrong, play nothing of a file they refuse, and end in bounded frames and time.
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFixture(const std::string& name) {
    std::ifstream in(std::string(MG_REPLAY_FIXTURES) + "/" + name + ".mgreplay", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The checksum made right again after an edit, so that what is tested is the reader past it.
Bytes Reseal(Bytes bytes) {
    if (bytes.size() < 4) {
        return bytes;
    }
    bytes.resize(bytes.size() - 4);
    const std::uint32_t crc = ReplayCodec::Crc32(bytes);
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }
    return bytes;
}

std::uint64_t ReadVarint(const Bytes& bytes, std::size_t& at) {
    std::uint64_t v = 0;
    for (int shift = 0; at < bytes.size(); shift += 7) {
        const std::uint8_t b = bytes[at++];
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            break;
        }
    }
    return v;
}

void WriteVarint(Bytes& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// The file cut into its parts: the 6-byte lead, each section whole (id, length, body), the CRC.
struct Split {
    Bytes Lead;
    std::vector<Bytes> Sections;
    Bytes Join() const {
        Bytes out = Lead;
        for (const Bytes& s : Sections) {
            out.insert(out.end(), s.begin(), s.end());
        }
        out.resize(out.size() + 4);
        return Reseal(out);
    }
};

Split SplitFile(const Bytes& bytes) {
    Split split;
    split.Lead.assign(bytes.begin(), bytes.begin() + 6);
    std::size_t at = 6;
    while (at < bytes.size() - 4) {
        const std::size_t begin = at++;
        const std::uint64_t length = ReadVarint(bytes, at);
        at += static_cast<std::size_t>(length);
        split.Sections.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return split;
}

std::string DecodeError(const Bytes& bytes) {
    ReplayData data;
    std::string error;
    if (ReplayCodec::Decode(bytes, data, error)) {
        return "";
    }
    EXPECT_FALSE(error.empty()) << "refused without a reason";
    return error;
}

// A refused file is refused before any of it is played.
void ExpectRefusedUnplayed(const Bytes& bytes, const std::string& reason,
                           const ReplayLimits& limits = {}) {
    const ReplayVerdict verdict = VerifyReplay(bytes, limits);
    EXPECT_FALSE(verdict.Ok);
    EXPECT_NE(std::string::npos, verdict.Error.find(reason)) << verdict.Error;
    EXPECT_EQ(-1, verdict.FirstDivergingFrame);
    EXPECT_EQ(0u, verdict.Replayed.Frames);
    EXPECT_TRUE(verdict.Replayed.FieldHash.empty());
}

TEST(ReplayBadInputTest, EveryCutOfAFileIsRefusedWithOrWithoutItsChecksumMadeRight) {
    const Bytes whole = ReadFixture("endless-resumed");
    ASSERT_GT(whole.size(), 100u);
    ASSERT_EQ("", DecodeError(whole));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE("", DecodeError(cut)) << "a cut at " << size << " bytes was read";
        // Sealed again, the cut has to be caught by the sections' own lengths and counts.
        EXPECT_NE("", DecodeError(Reseal(cut)))
            << "a resealed cut at " << size << " bytes was read";
    }
    ExpectRefusedUnplayed(Bytes(whole.begin(), whole.end() - 1), "checksum");
}

TEST(ReplayBadInputTest, AFileOverTheCapIsRefusedBeforeItIsRead) {
    Bytes big = ReadFixture("endless-first");
    big.resize(ReplayCodec::MAX_FILE_BYTES + 1, 0);
    EXPECT_NE(std::string::npos, DecodeError(big).find("more than the"));
    ExpectRefusedUnplayed(big, "bytes, more than the");
    // The verifier's own cap, lower than the reader's.
    ReplayLimits tight;
    tight.MaxBytes = 1000;
    ExpectRefusedUnplayed(ReadFixture("endless-first"), "more than the 1000", tight);
}

TEST(ReplayBadInputTest, SectionsOutOfOrderMissingOrTwiceAreRefused) {
    const Split split = SplitFile(ReadFixture("endless-quit"));
    ASSERT_EQ(6u, split.Sections.size());
    ASSERT_EQ("", DecodeError(split.Join()));
    struct Case {
        const char* What;
        std::vector<int> Order;
        const char* Reason;
    };
    for (const Case& c :
         {Case{"frames after inputs", {0, 1, 3, 2, 4, 5}, "section 4 where section 3"},
          Case{"no start", {0, 2, 3, 4, 5}, "section 3 where section 2"},
          Case{"the header twice", {0, 0, 1, 2, 3, 4, 5}, "section 1 where section 2"},
          Case{"no result", {0, 1, 2, 3, 4}, "ends inside a section"},
          Case{"a seventh section", {0, 1, 2, 3, 4, 5, 5}, "after the last section"}}) {
        Split edited = split;
        edited.Sections.clear();
        for (int i : c.Order) {
            edited.Sections.push_back(split.Sections[static_cast<std::size_t>(i)]);
        }
        EXPECT_NE(std::string::npos, DecodeError(edited.Join()).find(c.Reason)) << c.What;
    }
}

TEST(ReplayBadInputTest, AnotherFormatVersionIsNamedAndRefused) {
    for (std::uint16_t version : {0, 2, 0xFFFF}) {
        Bytes bytes = ReadFixture("endless-quit");
        std::memcpy(bytes.data() + 4, &version, sizeof version);
        bytes = Reseal(bytes);
        const std::string reason = "format version is " + std::to_string(version);
        EXPECT_NE(std::string::npos, DecodeError(bytes).find(reason));
        ExpectRefusedUnplayed(bytes, reason);
    }
}

TEST(ReplayBadInputTest, AReplayOfAnotherVersionOfTheGameIsRefusedUnplayed) {
    ReplayData data;
    std::string error;
    ASSERT_TRUE(ReplayCodec::Decode(ReadFixture("endless-quit"), data, error)) << error;
    data.Version = "0.0.1-other";
    Bytes bytes;
    ReplayCodec::Encode(data, bytes);
    ExpectRefusedUnplayed(bytes, "made by version 0.0.1-other");
}

TEST(ReplayBadInputTest, AnyByteChangedByHandFailsTheChecksum) {
    const Bytes whole = ReadFixture("endless-boosters");
    // Each section's first byte, a byte inside it, and the checksum itself.
    const Split split = SplitFile(whole);
    std::vector<std::size_t> offsets;
    std::size_t at = split.Lead.size();
    for (const Bytes& s : split.Sections) {
        offsets.push_back(at);
        offsets.push_back(at + s.size() / 2);
        at += s.size();
    }
    offsets.push_back(whole.size() - 1);
    for (std::size_t offset : offsets) {
        Bytes edited = whole;
        edited[offset] ^= 0x10;
        EXPECT_NE(std::string::npos, DecodeError(edited).find("checksum")) << "byte " << offset;
    }
    Bytes edited = whole;
    edited[whole.size() / 2] += 1;
    ExpectRefusedUnplayed(edited, "checksum");
}

// A frames section whose count and one run claim far more frames than the file could ever be
// played for: refused on the count, before anything is reserved for them.
Bytes WithFrames(const Bytes& file, std::uint64_t count) {
    Split split = SplitFile(file);
    Bytes body;
    WriteVarint(body, count);
    WriteVarint(body, (count << 1) | 1u);  // one run of whole 1/8192 s steps
    WriteVarint(body, 2 * 136);            // zigzag of 136/8192 s
    Bytes section{3};
    WriteVarint(section, body.size());
    section.insert(section.end(), body.begin(), body.end());
    split.Sections[2] = section;
    return split.Join();
}

TEST(ReplayBadInputTest, AHugeRunOfFramesIsRefusedWithoutReservingIt) {
    const Bytes file = ReadFixture("endless-quit");
    for (std::uint64_t count : {std::uint64_t{1} << 40, std::uint64_t{1} << 62}) {
        EXPECT_NE(std::string::npos, DecodeError(WithFrames(file, count)).find("frames, more than"))
            << count;
    }
    ReplayLimits limits;
    limits.MaxFrames = 600;
    ExpectRefusedUnplayed(WithFrames(file, 601), "more than the 600 allowed", limits);
}

TEST(ReplayBadInputTest, TheVerifierStopsAtItsBoundsInFramesAndTime) {
    const Bytes bytes = ReadFixture("endless-boosters");
    ReplayData data;
    std::string error;
    ASSERT_TRUE(ReplayCodec::Decode(bytes, data, error)) << error;
    ASSERT_GT(data.Frames.size(), 10000u);

    // Frames: a game longer than the limit is refused before it is played.
    ReplayLimits frames;
    frames.MaxFrames = data.Frames.size() - 1;
    ExpectRefusedUnplayed(bytes, "allowed", frames);

    // Time: the run stops soon after its limit, at a frame before the end, and says so.
    ReplayLimits time;
    time.MaxSeconds = 0.02;
    const ReplayVerdict verdict = VerifyReplay(bytes, time);
    EXPECT_FALSE(verdict.Ok);
    EXPECT_NE(std::string::npos, verdict.Error.find("ran out of its")) << verdict.Error;
    EXPECT_GE(verdict.FirstDivergingFrame, 0);
    EXPECT_LT(verdict.FirstDivergingFrame, static_cast<std::int64_t>(data.Frames.size() / 2));
}

}  // namespace
