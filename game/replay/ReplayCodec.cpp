/*
 * Turns a recorded game into the bytes of a replay file and back. Encode builds each section in a
 * scratch buffer through Writer, frames it with its id and length, and ends the file with a
 * checksum over all before it. Decode checks size, magic, version and checksum before it parses
 * anything, then walks the sections with one Reader and parses each body with a second one
 * confined to that body. Writer and Reader mirror each other, and the order of the fields in
 * Encode is the only description of the layout, so a change on one side needs the same change on
 * the other.
 */
#include "replay/ReplayCodec.h"

#include <array>
#include <cmath>
#include <cstring>

namespace ReplayCodec {
namespace {

constexpr std::array<std::uint8_t, 4> MAGIC{'M', 'G', 'R', 'P'};
// Decode counts from HEADER to RESULT and expects each id in turn, so the values must stay
// consecutive. FRAMES has to come before INPUTS, CHECKS and RESULT, because those are checked
// against the number of frames already read.
enum Section : std::uint8_t {
    HEADER = 1,
    START = 2,
    FRAMES = 3,
    INPUTS = 4,
    CHECKS = 5,
    RESULT = 6
};
constexpr std::size_t MAX_TEXT = 1u << 20;
// A power of two, so scaling a frame length by it and back only moves the exponent and loses no
// bits.
constexpr double FRAME_QUANTUM = 8192.0;

// Appends to a vector it does not own. It holds no state but the reference, so several Writers may
// work on the same vector one after another.
class Writer {
  public:
    explicit Writer(std::vector<std::uint8_t>& out) : _out(out) {}
    void Byte(std::uint8_t b) { _out.push_back(b); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02. Zero still takes one byte.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            _out.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        _out.push_back(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become
    // 0, 1, 2, 3. The right shift of v gives all ones for a negative number and zero otherwise.
    void Signed(std::int64_t v) {
        Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // The width written is that of the argument's type, so changing a field's type in ReplayData
    // changes the file layout, and the matching Raw call in Decode has to change with it.
    template <class T>
    void Raw(T v) {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        // Little-endian on every machine we build for; kept explicit for the file's sake.
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            _out.push_back(bytes[i]);
        }
    }
    void Text(const std::string& s) {
        Varint(s.size());
        _out.insert(_out.end(), s.begin(), s.end());
    }

  private:
    std::vector<std::uint8_t>& _out;
};

// Reads forward through a span and remembers failure. Once a read has failed, later ones return
// zero or empty values without moving on, so a caller can read a whole group of fields and ask
// Ok() once at the end. The span's bytes and the error string must outlive the Reader.
class Reader {
  public:
    Reader(std::span<const std::uint8_t> in, std::string& error) : _in(in), _error(error) {}
    bool Ok() const { return _ok; }
    std::size_t Left() const { return _in.size() - _at; }
    std::size_t At() const { return _at; }
    // Only the first reason is kept, since the failures after it are mostly its consequences.
    // Returns false so that a caller can return it directly.
    bool Fail(const std::string& why) {
        if (_ok) {
            _error = why;
        }
        _ok = false;
        return false;
    }
    std::uint8_t Byte() {
        if (!_ok || _at >= _in.size()) {
            Fail("the file ends inside a section");
            return 0;
        }
        return _in[_at++];
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Ten groups of seven bits are enough for 64, so a tenth byte that still asks for more
        // ends the loop and fails instead of shifting past the width of v.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            if (!_ok) {
                return 0;
            }
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        Fail("a number runs past 64 bits");
        return 0;
    }
    std::int64_t Signed() {
        const std::uint64_t v = Varint();
        // Undoes Writer::Signed: the second operand is all ones when the lowest bit is set and
        // zero otherwise, so 3 gives 1 ^ -1 = -2 and 2 gives 1 ^ 0 = 1.
        return static_cast<std::int64_t>((v >> 1) ^ (~(v & 1) + 1));
    }
    template <class T>
    T Raw() {
        T v{};
        if (!_ok || Left() < sizeof(T)) {
            Fail("the file ends inside a section");
            return v;
        }
        std::memcpy(&v, _in.data() + _at, sizeof(T));
        _at += sizeof(T);
        return v;
    }
    std::string Text(std::size_t max) {
        const std::uint64_t n = Varint();
        if (!_ok) {
            return {};
        }
        // The length is compared while still 64 bits wide, before the cast to size_t and before
        // the string is allocated, so a huge length costs no memory.
        if (n > max || n > Left()) {
            Fail("a text is longer than its section");
            return {};
        }
        std::string s(reinterpret_cast<const char*>(_in.data() + _at), static_cast<std::size_t>(n));
        _at += static_cast<std::size_t>(n);
        return s;
    }
    // Counts read from the file bound what is reserved for them by what the bytes left can hold.
    bool Count(std::uint64_t n, std::size_t minBytesEach, const char* what) {
        // The bound is loose by one: with 24 bytes left and 8 for each item, 4 passes and 5 is
        // refused. An item too many is then caught by the read that runs out of bytes. When
        // reading n itself failed, n is 0 and the return of _ok still reports the failure.
        if (n > Left() / (minBytesEach == 0 ? 1 : minBytesEach) + 1) {
            return Fail(std::string("more ") + what + " than the file can hold");
        }
        return _ok;
    }

  private:
    std::span<const std::uint8_t> _in;
    std::string& _error;
    std::size_t _at = 0;
    bool _ok = true;
};

// Tells whether dt is a whole number of 1/8192 s steps that comes back bit for bit equal in value,
// and gives that number in k. 1/64 s gives 128 and passes; 1/60 s gives about 136.53 and does not,
// so it has to be stored as a raw double.
bool Quantized(double dt, std::int64_t& k) {
    const double scaled = dt * FRAME_QUANTUM;
    // Written as a negated range so that NaN fails too. The upper bound of 2^31 keeps the cast
    // below within the integer's range.
    if (!(scaled >= 0.0 && scaled < 2147483648.0)) {
        return false;
    }
    k = static_cast<std::int64_t>(scaled);
    return static_cast<double>(k) == scaled && static_cast<double>(k) / FRAME_QUANTUM == dt;
}

// The body is built apart from the file because its length stands before it and, being a varint,
// has no fixed width that could be filled in later.
void WriteSection(std::vector<std::uint8_t>& out, Section id,
                  const std::vector<std::uint8_t>& body) {
    Writer w(out);
    w.Byte(id);
    w.Varint(body.size());
    out.insert(out.end(), body.begin(), body.end());
}

// Must be asked before a byte from a file is cast to TapeKind, since the switch on the kind has no
// default branch. Zero is no kind.
bool IsTapeKind(std::uint8_t kind) {
    return kind >= 1 && kind <= TAPE_KIND_LAST;
}

}  // namespace

// The common reflected CRC-32, one table lookup a byte. The table is built on the first call and
// kept. Encode and Decode both rely on this function, so any change to it makes existing files
// fail their checksum.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Writes the frame count, then one record for each run of equal frames. The head holds the run
// length shifted left by one, with the lowest bit telling whether a step count or a raw double
// follows. Sixty frames of 1/64 s at the start give the head 121 in one byte and the step
// difference 128 in two, three bytes in all.
void EncodeFrames(std::span<const double> frames, std::vector<std::uint8_t>& out) {
    Writer w(out);
    w.Varint(frames.size());
    std::int64_t previousK = 0;
    std::size_t i = 0;
    while (i < frames.size()) {
        std::size_t run = 1;
        // Compares the bits and not the values, so that each frame in a run is replaced by an
        // exact copy of the first.
        while (i + run < frames.size() &&
               std::memcmp(&frames[i + run], &frames[i], sizeof(double)) == 0) {
            ++run;
        }
        std::int64_t k = 0;
        if (Quantized(frames[i], k)) {
            w.Varint((static_cast<std::uint64_t>(run) << 1) | 1u);
            w.Signed(k - previousK);
            // Moves on only for quantized runs. A raw run between two quantized ones leaves it
            // alone, and Decode does the same, or the differences after it would be off.
            previousK = k;
        } else {
            w.Varint(static_cast<std::uint64_t>(run) << 1);
            w.Raw(frames[i]);
        }
        i += run;
    }
}

void Encode(const ReplayData& data, std::vector<std::uint8_t>& out) {
    out.clear();
    for (std::uint8_t b : MAGIC) {
        out.push_back(b);
    }
    Writer(out).Raw(ReplayData::FORMAT_VERSION);
    // One buffer serves all sections, cleared before each, so that its capacity is reused.
    std::vector<std::uint8_t> body;
    {
        body.clear();
        Writer w(body);
        w.Text(data.Version);
        w.Text(data.BuildId);
        w.Byte(data.Mode);
        w.Signed(data.Level);
        w.Signed(data.WindowWidth);
        w.Signed(data.WindowHeight);
        w.Raw(data.StartedUtcTicks);
        WriteSection(out, HEADER, body);
    }
    {
        body.clear();
        Writer w(body);
        const ReplayStart& s = data.Start;
        w.Raw(s.RandomSeed);
        w.Raw(s.ClockTicks);
        w.Raw(s.ClockElapsed);
        w.Raw(s.DeltaTime);
        w.Raw(s.UnscaledDeltaTime);
        w.Raw(s.ScaledTime);
        w.Raw(s.UnscaledTime);
        w.Raw(s.TimeScale);
        w.Raw(s.FrameCount);
        w.Raw(s.FixedAccumulator);
        w.Raw(s.ScaleCoef);
        w.Byte(s.Boss ? 1 : 0);
        // 0 before the fixed steps, 1 after the tweens' pass began, 2 between the two.
        w.Byte(s.Phase == TapePhase::Late && s.BeforeTweens ? 2
                                                            : static_cast<std::uint8_t>(s.Phase));
        w.Varint(s.Bodies);
        w.Varint(s.ExtensionAges.size());
        for (std::int64_t age : s.ExtensionAges) {
            w.Raw(age);
        }
        w.Signed(s.ComboCount);
        w.Raw(s.ComboCoef);
        w.Raw(s.ComboAgeTicks);
        w.Text(s.Store);
        WriteSection(out, START, body);
    }
    body.clear();
    EncodeFrames(data.Frames, body);
    WriteSection(out, FRAMES, body);
    {
        body.clear();
        Writer w(body);
        w.Varint(data.Inputs.size());
        std::uint32_t frame = 0;
        std::uint32_t aim = 0;
        for (const TapeEntry& e : data.Inputs) {
            // Frames are stored as differences, so the entries must be in frame order. A smaller
            // Frame after a larger one would wrap the unsigned subtraction into a huge step, which
            // Decode refuses as an input after the last frame.
            w.Varint(e.Frame - frame);
            frame = e.Frame;
            // Kind in the low seven bits and phase in the top one: kind 3 with phase 1 gives 0x83.
            // This leaves room for kinds up to 127 and for two phases.
            w.Byte(static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.Kind) |
                                             (static_cast<std::uint8_t>(e.Phase) << 7)));
            switch (e.Kind) {
                // The difference is taken modulo 2^32 and then read as signed, so a step down
                // stays short: from 5 to 3 it is 0xFFFFFFFE, that is -2, stored as the single byte
                // 3. Decode adds it back with the same wrapping.
                case TapeKind::Aim:
                    // Nearby positions have nearby bits: a drag costs a few bytes a frame.
                    w.Signed(static_cast<std::int64_t>(static_cast<std::int32_t>(e.Value - aim)));
                    aim = e.Value;
                    break;
                // Carries no value: the frame and the phase say all there is about it.
                case TapeKind::Drop:
                    break;
                case TapeKind::Booster:
                case TapeKind::SecondChance:
                case TapeKind::Focus:
                case TapeKind::Home:
                case TapeKind::Reopen:
                    w.Byte(static_cast<std::uint8_t>(e.Value));
                    break;
                case TapeKind::TimeScale:
                    w.Raw(e.Value);
                    break;
                case TapeKind::Seed:
                    w.Signed(static_cast<std::int32_t>(e.Value));
                    break;
                case TapeKind::ClockJump:
                    w.Raw(e.Wide);
                    break;
            }
        }
        WriteSection(out, INPUTS, body);
    }
    {
        body.clear();
        Writer w(body);
        // Stored so that a reader built with another interval can refuse the file instead of
        // matching the hashes to the wrong frames.
        w.Varint(ReplayData::CHECK_INTERVAL);
        w.Varint(data.Checks.size());
        for (std::uint32_t c : data.Checks) {
            w.Raw(c);
        }
        WriteSection(out, CHECKS, body);
    }
    {
        body.clear();
        Writer w(body);
        const ReplayResult& r = data.Result;
        w.Signed(r.Score);
        w.Signed(r.Coins);
        w.Signed(r.Merges);
        w.Varint(r.Frames);
        w.Raw(r.FieldHash);
        w.Byte(static_cast<std::uint8_t>(r.Outcome));
        WriteSection(out, RESULT, body);
    }
    // The checksum is computed as the argument, before Raw appends its four bytes, so it covers
    // everything from the magic to the end of the result section and not itself.
    Writer(out).Raw(Crc32(out));
}

bool Decode(std::span<const std::uint8_t> file, ReplayData& data, std::string& error,
            bool headerOnly, std::size_t maxBytes, std::uint64_t maxFrames) {
    // Starts from an empty record, so nothing of an earlier replay stays behind. When decoding
    // fails later on, data holds whatever was read up to that point and must not be used.
    data = ReplayData{};
    if (file.size() > maxBytes) {
        error = "the file is " + std::to_string(file.size()) + " bytes, more than the " +
                std::to_string(maxBytes) + " a replay may have";
        return false;
    }
    // The smallest size that holds the magic, the two version bytes and the four checksum bytes.
    // The fixed-offset copies and the subtraction of 4 below depend on it.
    if (file.size() < MAGIC.size() + 2 + 4 ||
        !std::equal(MAGIC.begin(), MAGIC.end(), file.begin())) {
        error = "not a replay file";
        return false;
    }
    std::uint16_t version = 0;
    std::memcpy(&version, file.data() + MAGIC.size(), sizeof version);
    // Checked ahead of the checksum, so a file of another format version is reported as such and
    // not as damaged.
    if (version != ReplayData::FORMAT_VERSION) {
        error = "the replay's format version is " + std::to_string(version) +
                "; this build reads " + std::to_string(ReplayData::FORMAT_VERSION);
        return false;
    }
    const std::size_t bodyEnd = file.size() - 4;
    std::uint32_t stored = 0;
    std::memcpy(&stored, file.data() + bodyEnd, sizeof stored);
    if (Crc32(file.first(bodyEnd)) != stored) {
        error = "the replay is damaged (its checksum does not match)";
        return false;
    }
    Reader sections(file.subspan(MAGIC.size() + 2, bodyEnd - MAGIC.size() - 2), error);
    for (std::uint8_t expected = HEADER; expected <= RESULT; ++expected) {
        const std::uint8_t id = sections.Byte();
        const std::uint64_t length = sections.Varint();
        if (!sections.Ok()) {
            return false;
        }
        if (id != expected) {
            error = "section " + std::to_string(id) + " where section " + std::to_string(expected) +
                    " belongs";
            return false;
        }
        if (length > sections.Left()) {
            error = "section " + std::to_string(id) + " runs past the end of the file";
            return false;
        }
        // sections counts from just after the magic and the version, so their size is added to get
        // an offset into the whole file.
        const std::size_t from = MAGIC.size() + 2 + sections.At();
        Reader r(file.subspan(from, static_cast<std::size_t>(length)), error);
        // Moves the outer reader past the body, which r reads on its own. The length has been
        // checked against the bytes left, so this cannot run out.
        for (std::uint64_t skip = 0; skip < length; ++skip) {
            sections.Byte();
        }
        // The skipped sections have still had their ids, their lengths and the file's checksum
        // checked; only their contents stay unread, so Frames, Inputs and Checks remain empty.
        if (headerOnly && id != HEADER && id != RESULT) {
            continue;
        }
        switch (id) {
            case HEADER:
                data.Version = r.Text(256);
                data.BuildId = r.Text(256);
                data.Mode = r.Byte();
                data.Level = static_cast<std::int32_t>(r.Signed());
                data.WindowWidth = static_cast<std::int32_t>(r.Signed());
                data.WindowHeight = static_cast<std::int32_t>(r.Signed());
                data.StartedUtcTicks = r.Raw<std::int64_t>();
                if (r.Ok() && data.Mode > 1) {
                    r.Fail("unknown mode " + std::to_string(data.Mode));
                }
                break;
            case START: {
                ReplayStart& s = data.Start;
                s.RandomSeed = r.Raw<std::uint32_t>();
                s.ClockTicks = r.Raw<std::int64_t>();
                s.ClockElapsed = r.Raw<double>();
                s.DeltaTime = r.Raw<float>();
                s.UnscaledDeltaTime = r.Raw<float>();
                s.ScaledTime = r.Raw<double>();
                s.UnscaledTime = r.Raw<double>();
                s.TimeScale = r.Raw<float>();
                s.FrameCount = r.Raw<std::int64_t>();
                s.FixedAccumulator = r.Raw<double>();
                s.ScaleCoef = r.Raw<float>();
                s.Boss = r.Byte() != 0;
                const std::uint8_t phase = r.Byte();
                if (r.Ok() && phase > 2) {
                    r.Fail("unknown start phase");
                }
                s.Phase = phase == 0 ? TapePhase::Input : TapePhase::Late;
                s.BeforeTweens = phase == 2;
                s.Bodies = static_cast<std::uint32_t>(r.Varint());
                const std::uint64_t n = r.Varint();
                if (r.Count(n, 8, "extension timers")) {
                    for (std::uint64_t i = 0; i < n && r.Ok(); ++i) {
                        s.ExtensionAges.push_back(r.Raw<std::int64_t>());
                    }
                }
                s.ComboCount = static_cast<std::int32_t>(r.Signed());
                s.ComboCoef = r.Raw<float>();
                s.ComboAgeTicks = r.Raw<std::int64_t>();
                s.Store = r.Text(MAX_TEXT * 4);
                // The doubles and floats come in as raw bits, which can spell NaN or infinity.
                // They are tested together once the section has been read, after a failed read has
                // had the chance to report its own reason.
                const bool finite =
                    std::isfinite(s.ClockElapsed) && std::isfinite(s.ScaledTime) &&
                    std::isfinite(s.UnscaledTime) && std::isfinite(s.FixedAccumulator) &&
                    std::isfinite(s.ScaleCoef) && std::isfinite(s.DeltaTime) &&
                    std::isfinite(s.UnscaledDeltaTime) && std::isfinite(s.TimeScale);
                if (r.Ok() && !finite) {
                    r.Fail("the start holds a number that is not finite");
                }
                break;
            }
            case FRAMES: {
                const std::uint64_t count = r.Varint();
                if (r.Ok() && count > maxFrames) {
                    r.Fail("the replay has " + std::to_string(count) + " frames, more than the " +
                           std::to_string(maxFrames) + " allowed");
                    break;
                }
                // A run can stand for many frames: only the limit bounds the count.
                data.Frames.reserve(
                    static_cast<std::size_t>(std::min<std::uint64_t>(count, 1u << 20)));
                std::int64_t previousK = 0;
                while (r.Ok() && data.Frames.size() < count) {
                    const std::uint64_t head = r.Varint();
                    const std::uint64_t run = head >> 1;
                    double dt = 0.0;
                    if (head & 1) {
                        const std::int64_t k = previousK + r.Signed();
                        previousK = k;
                        dt = static_cast<double>(k) / FRAME_QUANTUM;
                    } else {
                        dt = r.Raw<double>();
                    }
                    if (!r.Ok()) {
                        break;
                    }
                    // The run is compared with what is still missing, not added to the size, so a
                    // huge run length cannot overflow the sum. The loop condition keeps that
                    // difference at 1 or more.
                    if (run == 0 || run > count - data.Frames.size()) {
                        r.Fail("a run of frames goes past the frame count");
                        break;
                    }
                    // The negated form turns away NaN along with negative lengths and those above
                    // one second.
                    if (!(dt >= 0.0 && dt <= 1.0)) {
                        r.Fail("a frame length out of range");
                        break;
                    }
                    data.Frames.insert(data.Frames.end(), static_cast<std::size_t>(run), dt);
                }
                break;
            }
            case INPUTS: {
                const std::uint64_t n = r.Varint();
                // An input takes at least two bytes, one for the frame step and one for the kind,
                // which bounds the reserve below.
                if (!r.Count(n, 2, "inputs")) {
                    break;
                }
                data.Inputs.reserve(static_cast<std::size_t>(n));
                std::uint64_t frame = 0;
                std::uint32_t aim = 0;
                for (std::uint64_t i = 0; i < n && r.Ok(); ++i) {
                    TapeEntry e;
                    frame += r.Varint();
                    // A frame equal to the number of frames is still accepted; only one beyond it
                    // is refused.
                    if (frame > data.Frames.size()) {
                        r.Fail("an input after the last frame");
                        break;
                    }
                    e.Frame = static_cast<std::uint32_t>(frame);
                    const std::uint8_t head = r.Byte();
                    if (!IsTapeKind(head & 0x7F)) {
                        r.Fail("unknown input kind " + std::to_string(head & 0x7F));
                        break;
                    }
                    e.Kind = static_cast<TapeKind>(head & 0x7F);
                    e.Phase = static_cast<TapePhase>(head >> 7);
                    switch (e.Kind) {
                        case TapeKind::Aim: {
                            aim +=
                                static_cast<std::uint32_t>(static_cast<std::int32_t>(r.Signed()));
                            e.Value = aim;
                            float x = 0.0f;
                            std::memcpy(&x, &aim, sizeof x);
                            // aim holds the bits of a float. The negated comparison refuses NaN
                            // and infinity as well as positions of 1000 or more either way.
                            if (r.Ok() && !(std::fabs(x) < 1000.0f)) {
                                r.Fail("an aim outside the world");
                            }
                            break;
                        }
                        case TapeKind::Drop:
                            break;
                        case TapeKind::Booster:
                            e.Value = r.Byte();
                            if (r.Ok() && e.Value >= static_cast<std::uint32_t>(BOOSTER_COUNT)) {
                                r.Fail("unknown booster " + std::to_string(e.Value));
                            }
                            break;
                        case TapeKind::Home:
                        case TapeKind::Reopen:
                            e.Value = r.Byte();
                            if (r.Ok() && e.Value > 1) {
                                r.Fail("an input value out of range");
                            }
                            break;
                        case TapeKind::SecondChance:
                        case TapeKind::Focus:
                            e.Value = r.Byte();
                            if (r.Ok() && e.Value > 3) {
                                r.Fail("an input value out of range");
                            }
                            break;
                        case TapeKind::TimeScale: {
                            e.Value = r.Raw<std::uint32_t>();
                            float scale = 0.0f;
                            std::memcpy(&scale, &e.Value, sizeof scale);
                            if (r.Ok() && !(scale >= 0.0f && scale <= 100.0f)) {
                                r.Fail("a time scale out of range");
                            }
                            break;
                        }
                        case TapeKind::Seed:
                            e.Value =
                                static_cast<std::uint32_t>(static_cast<std::int32_t>(r.Signed()));
                            break;
                        case TapeKind::ClockJump:
                            e.Wide = r.Raw<std::int64_t>();
                            break;
                    }
                    data.Inputs.push_back(e);
                }
                break;
            }
            case CHECKS: {
                const std::uint64_t interval = r.Varint();
                const std::uint64_t n = r.Varint();
                if (r.Ok() && interval != ReplayData::CHECK_INTERVAL) {
                    r.Fail("checks every " + std::to_string(interval) +
                           " frames; this build makes them every " +
                           std::to_string(ReplayData::CHECK_INTERVAL));
                    break;
                }
                if (!r.Count(n, 4, "checks")) {
                    break;
                }
                // The field is hashed once every CHECK_INTERVAL frames, and one more is tolerated:
                // 600 frames allow up to 11 checks.
                if (n > data.Frames.size() / ReplayData::CHECK_INTERVAL + 1) {
                    r.Fail("more checks than frames");
                    break;
                }
                for (std::uint64_t i = 0; i < n && r.Ok(); ++i) {
                    data.Checks.push_back(r.Raw<std::uint32_t>());
                }
                break;
            }
            case RESULT: {
                ReplayResult& res = data.Result;
                res.Score = r.Signed();
                res.Coins = r.Signed();
                res.Merges = r.Signed();
                res.Frames = r.Varint();
                res.FieldHash = r.Raw<std::uint64_t>();
                const std::uint8_t outcome = r.Byte();
                if (r.Ok() && outcome > 1) {
                    r.Fail("unknown outcome");
                }
                res.Outcome = static_cast<ReplayOutcome>(outcome);
                // With headerOnly the frames were never read, so there is nothing to compare the
                // count with.
                if (r.Ok() && !headerOnly && res.Frames != data.Frames.size()) {
                    r.Fail("the result names " + std::to_string(res.Frames) +
                           " frames, the file holds " + std::to_string(data.Frames.size()));
                }
                // The frames section makes the same test, but headerOnly skips it, so here the
                // named count is bounded for that case too.
                if (r.Ok() && res.Frames > maxFrames) {
                    r.Fail("the replay has " + std::to_string(res.Frames) +
                           " frames, more than the " + std::to_string(maxFrames) + " allowed");
                }
                break;
            }
            default:
                break;
        }
        if (!r.Ok()) {
            return false;
        }
        // Bytes left in a section mean that its layout is not the one read here, even though each
        // field came out well.
        if (r.Left() != 0) {
            error = "section " + std::to_string(id) + " has bytes past its end";
            return false;
        }
    }
    if (sections.Left() != 0) {
        error = "bytes after the last section";
        return false;
    }
    return sections.Ok();
}

}  // namespace ReplayCodec
