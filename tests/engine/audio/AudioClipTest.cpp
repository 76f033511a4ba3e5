/*
 * Checks how audio clips are loaded: WAV files must decode to the exact samples, Ogg Vorbis files
 * to samples close to the source, and unreadable files to a silent clip plus a warning. The sound
 * files are generated on the spot into a temporary directory that the fixture creates for each
 * test and removes afterwards. Loading by name is tested through a manifest found under the asset
 * roots, which are shared by the whole process and therefore saved and put back around each test.
 * Log capture starts after the input files are written, so the lines examined come from the
 * loading itself.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioSystem.h"
#include "audio/SilentAudioBackend.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// mkdtemp overwrites the six X characters in place and returns a pointer into the same buffer, so
// the pattern has to be a writable string; the result is copied out before that string goes away.
std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "mg-audio-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// Appends the lowest bytes of the value, least significant first, as RIFF requires: 8000 (0x1F40)
// in 4 bytes becomes 40 1F 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A canonical 16-bit PCM RIFF/WAVE file, written by hand so the decoder is checked against
// bytes we know.
void WriteWav(const std::string& path, int rate, int channels,
              const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then the samples.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, static_cast<std::uint32_t>(channels), 2);
    PutLe(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame below. 22050 Hz stereo gives 88200 and 4; both must
    // agree with the rate, channel count and 16-bit depth.
    PutLe(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLe(out, static_cast<std::uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (std::int16_t s : samples) {
        PutLe(out, static_cast<std::uint16_t>(s), 2);
    }
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the function returns.
    std::ofstream(path, std::ios::binary) << out;
}

// Returns void because ASSERT_NE can be used only in such functions. The samples are interleaved,
// while sf_writef_short counts frames, hence the division by the channel count.
void WriteOgg(const std::string& path, int rate, int channels,
              const std::vector<std::int16_t>& samples) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    sf_close(file);
}

// Builds an interleaved 440 Hz tone: 0.1 s of stereo at 22050 Hz is 2205 frames, or 4410 samples.
// The peak of 12000 fits well inside 16 bits.
std::vector<std::int16_t> Sine(int rate, int channels, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Adding the channel number shifts each channel by one radian, so swapped or merged
            // channels fail the comparison.
            const double phase = 2.0 * M_PI * 440.0 * static_cast<double>(i) / rate + c;
            samples.push_back(static_cast<std::int16_t>(std::lround(12000.0 * std::sin(phase))));
        }
    }
    return samples;
}

// Looks at warnings alone, so lines of other levels do not upset the manifest test.
std::size_t WarningCount(const LogCapture& log) {
    std::size_t count = 0;
    for (const LogCapture::Line& line : log.Lines()) {
        count += line.Level == LogLevel::Warning ? 1 : 0;
    }
    return count;
}

// An output that counts as a sound device (it plays nothing), so clips are decoded for it.
class DeviceLikeOutput : public SilentAudioBackend {
  public:
    bool IsSilent() const override { return false; }
};

class AudioClipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir();
        savedRoots = Paths::AssetRoots();
    }
    void TearDown() override {
        // The roots go back before the directory is deleted, so later tests do not inherit a path
        // that is gone.
        Paths::SetAssetRoots(savedRoots);
        fs::remove_all(dir);
    }

    std::string dir;
    std::vector<std::string> savedRoots;
};

// One generated file and what its clip must report. Name becomes part of the test's name, so it
// has to be unique and free of spaces.
struct DecodeCase {
    const char* Name;
    bool Ogg;
    int Rate;
    int Channels;
    double Seconds;
};

class ClipDecode : public AudioClipTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ClipDecode, DecodesFormatLengthAndSamples) {
    const DecodeCase& c = GetParam();
    const std::vector<std::int16_t> samples = Sine(c.Rate, c.Channels, c.Seconds);
    const std::string path = dir + (c.Ogg ? "/clip.ogg" : "/clip.wav");
    if (c.Ogg) {
        WriteOgg(path, c.Rate, c.Channels, samples);
    } else {
        WriteWav(path, c.Rate, c.Channels, samples);
    }

    LogCapture log;
    std::shared_ptr<AudioClip> clip = AudioClip::FromFile(path);
    ASSERT_FALSE(clip->IsSilent());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(clip->Name(), "clip");
    EXPECT_EQ(clip->SampleRate(), c.Rate);
    EXPECT_EQ(clip->Channels(), c.Channels);
    // A frame holds one sample per channel, so 4410 stereo samples make 2205 frames.
    EXPECT_EQ(clip->FrameCount(), samples.size() / c.Channels);
    EXPECT_NEAR(clip->Length(), c.Seconds, 1e-9);
    if (c.Ogg) {
        // Lossy: the decoded wave stays close to the original.
        double error = 0.0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            error += std::abs(clip->Samples()[i] - samples[i]);
        }
        // The limit on the mean error is 5% of the tone's peak of 12000. Decoding to silence would
        // miss by about 7600 on average, so it cannot pass.
        EXPECT_LT(error / static_cast<double>(samples.size()), 600.0);
    } else {
        EXPECT_EQ(clip->Samples(), samples);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipDecode,
                         ::testing::Values(DecodeCase{"WavMono", false, 8000, 1, 0.25},
                                           DecodeCase{"WavStereo", false, 22050, 2, 0.1},
                                           DecodeCase{"OggMono", true, 44100, 1, 0.5},
                                           DecodeCase{"OggStereo", true, 22050, 2, 0.5}),
                         [](const auto& info) { return info.param.Name; });

struct BadFileCase {
    const char* Name;
    bool Exists;
    std::string Contents;
};

class ClipBadFile : public AudioClipTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(ClipBadFile, GivesSilentClipAndWarning) {
    const std::string path = dir + "/bad.wav";
    if (GetParam().Exists) {
        std::ofstream(path, std::ios::binary) << GetParam().Contents;
    }
    LogCapture log;
    // Name and length are passed in because the file can supply neither; the silent clip must keep
    // the 0.75 s so that code timed by it still works.
    std::shared_ptr<AudioClip> clip = AudioClip::FromFile(path, "sfx_Bad", 0.75);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsSilent());
    EXPECT_DOUBLE_EQ(clip->Length(), 0.75);
    // Exactly one line of any level may be logged, and the assertion stops the test before the
    // index below could run past the end.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].Text.find(path), std::string::npos);
}

// TruncatedHeader passes its length of 16 explicitly; without it the string would end at the first
// zero byte, after five characters.
INSTANTIATE_TEST_SUITE_P(
    Files, ClipBadFile,
    ::testing::Values(BadFileCase{"Missing", false, ""}, BadFileCase{"Empty", true, ""},
                      BadFileCase{"Garbage", true, "this is not a sound file at all"},
                      BadFileCase{"TruncatedHeader", true,
                                  std::string("RIFF\x24\0\0\0WAVEfmt ", 16)}),
    [](const auto& info) { return info.param.Name; });

TEST_F(AudioClipTest, LoadsByNameThroughTheManifest) {
    fs::create_directories(dir + "/sounds");
    WriteWav(dir + "/sounds/sfx_Tap.wav", 8000, 1, Sine(8000, 1, 0.125));
    std::ofstream(dir + "/manifest.json") << R"({
        "sounds": {"sfx_Tap": {"path": "sounds/sfx_Tap.wav", "seconds": 0.125}},
        "music": {"music_Loop": {"path": "music/music_Loop.wav", "seconds": 3.0}}
    })";
    // The first root does not exist, so the manifest is found only if the search carries on to the
    // second.
    Paths::SetAssetRoots({dir + "/no-such-root", dir});

    struct Row {
        const char* Name;
        bool Device;
        bool Silent;
        double Length;
        std::size_t Warnings;
    };
    // An unlisted name has no length to fall back on, so it gives 0 s and a warning with or
    // without a device.
    const Row rows[] = {
        {"sfx_Tap", true, false, 0.125, 0},
        {"music_Loop", true, true, 3.0,
         1},  // listed, file missing: silent but as long as the track
        {"sfx_Nope", true, true, 0.0, 1},
        // No device: what the manifest times is not decoded (nor looked for), only timed.
        {"sfx_Tap", false, true, 0.125, 0},
        {"music_Loop", false, true, 3.0, 0},
        {"sfx_Nope", false, true, 0.0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Name) + (row.Device ? " with a device" : " without"));
        // Load is given no output, so the presence of an AudioSystem is what tells the cases
        // apart. Declared inside the loop, it is gone before the next row starts.
        std::optional<AudioSystem> output;
        if (row.Device) {
            output.emplace(std::make_shared<DeviceLikeOutput>(), 1.0f);
        }
        LogCapture log;
        std::shared_ptr<AudioClip> clip = AudioClip::Load(row.Name);
        EXPECT_EQ(clip->Name(), row.Name);
        EXPECT_EQ(clip->IsSilent(), row.Silent);
        EXPECT_NEAR(clip->Length(), row.Length, 1e-9);
        EXPECT_EQ(WarningCount(log), row.Warnings);
    }
}

}  // namespace
}  // namespace eng
