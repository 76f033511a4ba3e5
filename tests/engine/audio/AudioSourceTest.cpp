/*
 * Checks when an audio source counts as playing, using a silent audio system in which a clip's
 * length, pitch and looping decide the end. Tests create sources through the fixture, step the
 * world once, call Play and then advance simulated time. Ends are bracketed by frames: the source
 * must still play two frames before the expected moment and be quiet one frame after it. The last
 * test also counts heap allocations while a small pool of sources is started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/AllocationCounter.h"
#include "audio/Audio.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// At 1000 Hz a clip has one sample per millisecond, so 0.5 s needs just 500 samples.
constexpr int TEST_RATE = 1000;

// A mono clip of the given length at a low sample rate (the silent backend only needs length).
std::shared_ptr<AudioClip> ToneClip(double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * TEST_RATE), 1000);
    return AudioClip::FromSamples("tone", TEST_RATE, 1, std::move(samples));
}

class AudioSourceTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        audio = std::make_unique<AudioSystem>(AudioSystemDef{.Silent = true});
        // The world gets a plain pointer; the fixture keeps ownership and has to take the system
        // out again before destroying it.
        world->AddSystem(audio.get());
    }

    void TearDown() override {
        // Order matters: the sources go while their system still exists, then the system leaves
        // the world, and only then is it destroyed.
        world->Clear();
        world->RemoveSystem(audio.get());
        audio.reset();
        EngineFixture::TearDown();
    }

    // Puts the source on a new object of its own. A null clip is allowed; the pool test starts
    // that way and sets the clip later.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "Speaker") {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }

    std::unique_ptr<AudioSystem> audio;
};

struct PlayCase {
    const char* Name;
    double ClipSeconds;
    float Pitch;
    float TimeScale;
    // Clip length divided by pitch: 0.5 s at pitch 2 lasts 0.25 s, and 1 s at 0.57 about 1.75 s.
    // TimeScale does not enter, so a sound must end even with the game's time stopped.
    double ExpectedSeconds;
};

class SilentPlayTime : public AudioSourceTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SilentPlayTime, PlaysForClipLengthOverPitchInUnscaledTime) {
    const PlayCase& c = GetParam();
    ASSERT_TRUE(audio->IsSilent());
    AudioSource* source = MakeSource(ToneClip(c.ClipSeconds));
    source->SetPitch(c.Pitch);
    Time::SetTimeScale(c.TimeScale);
    Step();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());

    RunSeconds(c.ExpectedSeconds - 2 * FRAME);
    EXPECT_TRUE(source->IsPlaying()) << "stopped early";
    RunSeconds(3 * FRAME);
    EXPECT_FALSE(source->IsPlaying()) << "still playing after its length";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentPlayTime,
    ::testing::Values(PlayCase{"NormalPitch", 0.5, 1.0f, 1.0f, 0.5},
                      PlayCase{"DoublePitch", 0.5, 2.0f, 1.0f, 0.25},
                      PlayCase{"HalfPitch", 0.5, 0.5f, 1.0f, 1.0},
                      PlayCase{"LowestGamePitch", 1.0, 0.57f, 1.0f, 1.0 / 0.57},
                      PlayCase{"TimeScaleZeroStillEnds", 0.5, 1.0f, 0.0f, 0.5}),
    [](const auto& info) { return info.param.Name; });

// Two sources run side by side so that the one still looping shows that the other ended because of
// SetLoop(false).
TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStoppedOrUnlooped) {
    AudioSource* looped = MakeSource(ToneClip(0.5), "Looped");
    AudioSource* unlooped = MakeSource(ToneClip(0.5), "Unlooped");
    looped->SetLoop(true);
    unlooped->SetLoop(true);
    Step();
    looped->Play();
    unlooped->Play();

    RunSeconds(2.3);  // 0.3 s into the fifth round
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_TRUE(unlooped->IsPlaying());

    // Unlooping lets the current round finish: 0.2 s more, not the 2.3 s already played.
    unlooped->SetLoop(false);
    RunSeconds(0.2 - 2 * FRAME);
    EXPECT_TRUE(unlooped->IsPlaying());
    RunSeconds(3 * FRAME);
    EXPECT_FALSE(unlooped->IsPlaying());

    EXPECT_TRUE(looped->IsPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->IsPlaying());
}

// Distinguishes three behaviours: ignoring the new pitch would end the clip at 1.0 s, applying it
// to the whole clip would end it at once, and applying it to the rest ends it at 0.75 s.
TEST_F(AudioSourceTest, PitchChangedWhilePlayingAppliesToTheRest) {
    AudioSource* source = MakeSource(ToneClip(1.0));
    Step();
    source->Play();
    RunSeconds(0.5);
    source->SetPitch(2.0f);  // 0.5 s of clip left at double speed
    RunSeconds(0.25 - 2 * FRAME);
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(3 * FRAME);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource* source = MakeSource(ToneClip(0.5));
    Step();
    source->Play();
    RunSeconds(0.4);
    source->Play();
    // 0.8 s have passed since the first Play, more than the 0.5 s clip, so the source can be
    // playing only if the second call started over.
    RunSeconds(0.4);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, InactiveOrClipLessSourceStaysQuiet) {
    AudioSource* noClip = MakeSource(nullptr, "NoClip");
    AudioSource* disabled = MakeSource(ToneClip(1.0), "Disabled");
    AudioSource* emptyClip = MakeSource(AudioClip::Silent("empty"), "Empty");
    Step();
    disabled->Play();
    // Shows that this source does play while active, so the silence checked below comes from
    // deactivating it.
    ASSERT_TRUE(disabled->IsPlaying());

    disabled->GetGameObject().SetActive(false);  // stops, and Play is ignored while inactive
    EXPECT_FALSE(disabled->IsPlaying());
    disabled->Play();
    noClip->Play();
    emptyClip->Play();
    EXPECT_FALSE(disabled->IsPlaying());
    EXPECT_FALSE(noClip->IsPlaying());
    EXPECT_FALSE(emptyClip->IsPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSource) {
    AudioSource* source = MakeSource(ToneClip(1.0));
    Step();
    source->Play();
    source->SetClip(ToneClip(1.0));
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PoolFillsAndDrainsWithoutAllocating) {
    std::shared_ptr<AudioClip> clip = ToneClip(0.5);
    std::vector<AudioSource*> pool;
    for (int i = 0; i < 3; ++i) {
        pool.push_back(MakeSource(nullptr));
    }
    // Preloading and filling the pool happen before the counter exists, so their allocations are
    // not counted.
    audio->Preload(clip);
    Step();

    // Starts the first idle source and returns false when all are busy. An offset of 0 picks a
    // pitch from 0.87 to 1.13, an offset of -0.3 one from 0.57 to 0.83.
    auto playOnIdle = [&](float pitchOffset) {
        for (AudioSource* source : pool) {
            if (!source->IsPlaying()) {
                source->SetClip(clip);
                source->SetPitch(Random::Range(pitchOffset + 0.87f, pitchOffset + 1.13f));
                source->Play();
                return true;
            }
        }
        return false;
    };

    // Results are kept in plain variables and checked after the counter's scope, because test
    // assertions may allocate themselves.
    bool played = false;
    bool fourth = true;
    long allocations = -1;
    {
        testing::AllocationCounter counter;
        played = playOnIdle(0.0f) && playOnIdle(0.0f) && playOnIdle(-0.3f);
        fourth = playOnIdle(0.0f);
        allocations = counter.Count();
    }
    EXPECT_TRUE(played);
    EXPECT_FALSE(fourth) << "a busy pool has no idle source";
    EXPECT_EQ(allocations, 0);

    // 0.57 is the lowest pitch that can be drawn, so about 0.88 s plus a frame outlasts the
    // slowest source.
    RunSeconds(0.5 / 0.57 + FRAME);
    EXPECT_TRUE(playOnIdle(0.0f)) << "every source drains after its clip's length";
}

}  // namespace
}  // namespace eng
