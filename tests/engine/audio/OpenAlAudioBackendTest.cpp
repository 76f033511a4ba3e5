/*
 * Plays clips through the real OpenAL backend, with the library's null output in place of a sound
 * card. The fixture opens a backend for each test and skips the test when none is available.
 * Voices are then created, given clips and settings, played and destroyed, with real sleeps in
 * between because mixing follows the wall clock.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/OpenAlAudioBackend.h"

namespace eng {
namespace {

// OpenAL's "null" output mixes in real time without a sound card; it must be chosen before the
// library first starts, hence at load time of this test program.
const bool g_nullOutput = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// The sample count is frames times channels: 0.1 s of stereo is 2205 * 2 = 4410 values.
std::shared_ptr<AudioClip> ToneClip(double seconds, int channels) {
    const int rate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate) * channels, 3000);
    return AudioClip::FromSamples("tone", rate, channels, std::move(samples));
}

class OpenAlAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Checked before Open, so a failed setenv does not lead to a real sound device being
        // opened.
        ASSERT_TRUE(g_nullOutput);
        backend = OpenAlAudioBackend::Open();
        if (!backend) {
            // Skipping in SetUp also skips the test body, so tests can use backend without a null
            // check.
            GTEST_SKIP() << "no OpenAL output available";
        }
    }

    static void Wait(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    std::unique_ptr<OpenAlAudioBackend> backend;
};

TEST_F(OpenAlAudioBackendTest, VoicesPlayTheirClipsInRealTime) {
    const VoiceId once = backend->CreateVoice();
    const VoiceId looped = backend->CreateVoice();
    const VoiceId stereo = backend->CreateVoice();
    ASSERT_NE(once, NO_VOICE);
    ASSERT_NE(looped, NO_VOICE);
    std::shared_ptr<AudioClip> mono = ToneClip(0.1, 1);
    std::shared_ptr<AudioClip> wide = ToneClip(0.1, 2);
    backend->Preload(mono);
    backend->SetClip(once, mono);
    // Both voices share one clip, so position and looping must be kept per voice.
    backend->SetClip(looped, mono);
    backend->SetClip(stereo, wide);
    backend->SetLooping(looped, true);
    backend->SetGain(once, 0.5f);
    backend->SetPitch(stereo, 1.2f);
    backend->SetMasterGain(0.8f);

    backend->Play(once);
    backend->Play(looped);
    backend->Play(stereo);
    EXPECT_TRUE(backend->IsPlaying(once));
    EXPECT_TRUE(backend->IsPlaying(looped));
    EXPECT_TRUE(backend->IsPlaying(stereo));

    // Six times the clip length: the plain voice ends after 0.1 s and the stereo one, at pitch
    // 1.2, after about 0.083 s, while the looping one has wrapped several times.
    Wait(0.6);
    EXPECT_FALSE(backend->IsPlaying(once));
    EXPECT_FALSE(backend->IsPlaying(stereo));
    EXPECT_TRUE(backend->IsPlaying(looped));
    backend->Stop(looped);
    EXPECT_FALSE(backend->IsPlaying(looped));

    for (VoiceId v : {once, looped, stereo}) {
        backend->DestroyVoice(v);
    }
}

TEST_F(OpenAlAudioBackendTest, SilentClipNeverPlays) {
    const VoiceId voice = backend->CreateVoice();
    // The 2 s length shows that the voice stays idle for lack of samples and not because the clip
    // is zero seconds long.
    backend->SetClip(voice, AudioClip::Silent("missing", 2.0));
    backend->Play(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    backend->DestroyVoice(voice);
}

}  // namespace
}  // namespace eng
