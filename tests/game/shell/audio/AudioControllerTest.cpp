/*
 * Drives an AudioController against a silent audio system and reads the results back from its
 * sources: clip name, pitch, volume and whether they play. The base fixture fills the controller's
 * fields by hand with a pool of sound sources, a music source and one clip per sound type; a test
 * then boots it and moves time on with Step or RunSeconds. Boot comes before any sound is
 * expected, since the static Play does nothing until the controller has published itself as the
 * instance. The record tests add a save module, whose restored volumes also start the music.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "persistence/LocalSave.h"
#include "services/FakeCloudStore.h"
#include "services/FakeGameServices.h"
#include "services/Services.h"
#include "shell/audio/AudioController.h"
#include "shell/audio/ButtonSound.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"

namespace {

// A booted controller with a small pool of sources and a clip of known length per sound.
class AudioControllerTest : public eng::testing::EngineFixture {
  protected:
    // Small enough to exhaust: three sounds fill the pool and a fourth finds no idle source.
    static constexpr int SOURCES = 3;

    void SetUp() override {
        EngineFixture::SetUp();
        audio = std::make_unique<eng::AudioSystem>(eng::AudioSystemDef{.Silent = true});
        world->AddSystem(audio.get());
        eng::GameObject* root = eng::GameObject::Create("Audio");
        controller = root->AddComponent<AudioController>();
        for (int i = 0; i < SOURCES; ++i) {
            controller->_soundSources.push_back(
                eng::GameObject::Create("Sound" + std::to_string(i), root)
                    ->AddComponent<eng::AudioSource>());
        }
        controller->_musicSource =
            eng::GameObject::Create("Music", root)->AddComponent<eng::AudioSource>();
        // The clip name carries the sound, so Tap gets "sfx_Tap" and a test can tell from a
        // source's clip which sound it was given. Each clip lasts one second.
        for (int type = 0; type < SOUND_TYPE_COUNT; ++type) {
            const auto sound = static_cast<SoundType>(type);
            controller->_soundData.push_back(
                {sound, eng::AudioClip::Silent(std::string("sfx_") + SoundTypeName(sound), 1.0)});
        }
    }

    // The world holds a plain pointer to the audio system while the fixture owns it. The objects
    // go first, while the system their sources belong to still exists; then the system is
    // unregistered, and only then freed.
    void TearDown() override {
        world->Clear();
        world->RemoveSystem(audio.get());
        audio.reset();
        EngineFixture::TearDown();
    }

    // Boot is a task left to run on its own, and two frames are enough for it with the default
    // delay. It is not part of SetUp because some tests must set the delay or the music tracks
    // beforehand.
    void Boot() {
        controller->Boot().Forget();
        Step(2);
    }

    eng::AudioSource& Source(int i) {
        return *controller->_soundSources[static_cast<std::size_t>(i)];
    }

    std::unique_ptr<eng::AudioSystem> audio;
    AudioController* controller = nullptr;
    eng::LogCapture log;
};

TEST_F(AudioControllerTest, TheControllerIsReachableOnlyOnceBooted) {
    // The 100 ms delay keeps the boot pending, so the first Play finds no instance and must have
    // no effect. Running 0.2 s passes the delay with room to spare.
    controller->DelayInMS = 100;
    controller->Boot().Forget();
    AudioController::Play(SoundType::Tap);
    EXPECT_EQ(AudioController::instance, nullptr);
    EXPECT_FALSE(Source(0).IsPlaying());
    RunSeconds(0.2);
    EXPECT_EQ(AudioController::instance, controller);
    AudioController::Play(SoundType::Tap);
    EXPECT_TRUE(Source(0).IsPlaying());
}

TEST_F(AudioControllerTest, EachSoundTakesTheFirstIdleSourceAndNoneIsInterrupted) {
    Boot();
    controller->PlaySound(SoundType::Drop, 0.0f);
    controller->PlaySound(SoundType::Up, 0.0f);
    // Source 0 is idle again while source 1 still plays and source 2 was never used. Win must land
    // on 0, which shows that the search starts from the front on each call instead of going round
    // the pool.
    Source(0).Stop();
    controller->PlaySound(SoundType::Win, 0.0f);
    EXPECT_EQ(Source(0).Clip()->Name(), "sfx_Win");
    EXPECT_EQ(Source(1).Clip()->Name(), "sfx_Up");

    // Lose takes source 2, the last idle one, so the pool is now full.
    controller->PlaySound(SoundType::Lose, 0.0f);
    // Pitch is drawn at random for each sound, so the values are noted before the refused calls.
    // If they are unchanged afterwards, a refused sound has not altered a source that was busy.
    std::vector<float> pitches;
    for (int i = 0; i < SOURCES; ++i) {
        pitches.push_back(Source(i).Pitch());
    }
    // Both calls are dropped, not queued, and each logs its own warning, hence the count of 2.
    controller->PlaySound(SoundType::Buy, 0.0f);
    controller->PlaySound(SoundType::Buy, 0.0f);
    EXPECT_EQ(log.Count("No empty audio source", eng::LogLevel::Warning), 2u);
    const char* expected[] = {"sfx_Win", "sfx_Up", "sfx_Lose"};
    for (int i = 0; i < SOURCES; ++i) {
        EXPECT_TRUE(Source(i).IsPlaying());
        EXPECT_EQ(Source(i).Clip()->Name(), expected[i]);
        EXPECT_EQ(Source(i).Pitch(), pitches[static_cast<std::size_t>(i)]);
    }
    // A second later every clip has ended and the pool takes sounds again.
    RunSeconds(1.1);
    controller->PlaySound(SoundType::Buy, 0.0f);
    EXPECT_EQ(Source(0).Clip()->Name(), "sfx_Buy");
}

// Low and High are 1 + Offset, minus and plus 0.13. An offset of -0.3 gives 0.7 as the centre and
// a range from 0.57 to 0.83.
struct PitchCase {
    const char* Name;
    float Offset;
    float Low;
    float High;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the struct's raw bytes.
void PrintTo(const PitchCase& c, std::ostream* out) {
    *out << c.Name;
}

class PitchTest : public AudioControllerTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, PitchIsDrawnAroundTheOffset) {
    Boot();
    // Both start beyond the opposite end of every tested range, so the first draw replaces them.
    float low = 10.0f;
    float high = -10.0f;
    // Enough draws to come close to both ends. If they are uniform over a width of 0.26, a single
    // draw misses the outer 0.03 with a chance of about 0.88, and 300 in a row do so about once in
    // 10^16 runs.
    for (int i = 0; i < 300; ++i) {
        controller->PlaySound(SoundType::Up2, GetParam().Offset);
        low = std::min(low, Source(0).Pitch());
        high = std::max(high, Source(0).Pitch());
        // Frees the source so that the next sound lands on source 0 again; otherwise the pool
        // would be full after three rounds and the later draws would not happen.
        Source(0).Stop();
    }
    EXPECT_GE(low, GetParam().Low - 1e-5f);
    EXPECT_LE(high, GetParam().High + 1e-5f);
    // Spread over the range, not one value.
    EXPECT_LT(low, GetParam().Low + 0.03f);
    EXPECT_GT(high, GetParam().High - 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PitchTest,
                         ::testing::Values(PitchCase{"Normal", 0.0f, 0.87f, 1.13f},
                                           PitchCase{"ForcedRemoval", -0.3f, 0.57f, 0.83f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AudioControllerTest, SoundVolumeReachesEverySourceAlsoWhilePlaying) {
    Boot();
    controller->PlaySound(SoundType::Tap, 0.0f);
    controller->SetSoundVolume(0.25f);
    for (int i = 0; i < SOURCES; ++i) {
        EXPECT_FLOAT_EQ(Source(i).Volume(), 0.25f);
    }
    EXPECT_TRUE(Source(0).IsPlaying());
    // Music and sounds have separate volumes: changing one must leave the other as it was.
    controller->SetMusicVolume(0.7f);
    EXPECT_FLOAT_EQ(controller->_musicSource->Volume(), 0.7f);
    EXPECT_FLOAT_EQ(Source(1).Volume(), 0.25f);
}

TEST_F(AudioControllerTest, AButtonWithASoundPlaysTheTap) {
    Boot();
    eng::GameObject* object = eng::GameObject::Create("Play");
    auto* button = object->AddComponent<eng::ui::Button>();
    object->AddComponent<ButtonSound>();
    // Gives the new components a frame to start before the button is pressed.
    Step();
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Source(0).Clip()->Name(), "sfx_Tap");
    EXPECT_TRUE(Source(0).IsPlaying());
}

TEST_F(AudioControllerTest, MusicLoopsOverTheTracksInScaledTime) {
    controller->_musicClips = {eng::AudioClip::Silent("music_a", 2.0),
                               eng::AudioClip::Silent("music_b", 3.0)};
    Boot();
    controller->PlayMusic();
    eng::AudioSource& music = *controller->_musicSource;
    std::vector<std::string> heard;
    // Covers 20 seconds in half-second samples. The longest track lasts 3 seconds, so at least six
    // tracks are started; the list grows only when the name changes, so the same track drawn twice
    // running counts once.
    for (int i = 0; i < 40; ++i) {
        RunSeconds(0.5);
        EXPECT_TRUE(music.IsPlaying()) << i;
        if (heard.empty() || heard.back() != music.Clip()->Name()) {
            heard.push_back(music.Clip()->Name());
        }
    }
    EXPECT_GE(heard.size(), 2u) << "a new track is drawn each time one ends";

    // Without focus the wait stands still: the track ends and nothing follows it.
    eng::Time::SetTimeScale(0.0f);
    // Playback itself ignores the time scale: 4 seconds outlast even the 3-second track, while the
    // controller's wait for its end makes no progress.
    RunSeconds(4.0);
    EXPECT_FALSE(music.IsPlaying());
    eng::Time::SetTimeScale(1.0f);
    // At most the full 3 seconds of the wait are left, so 3.1 brings the next track in whichever
    // one was playing.
    RunSeconds(3.1);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioControllerTest, AllSoundsArePlayedUnderTheirOwnClip) {
    Boot();
    for (int type = 0; type < SOUND_TYPE_COUNT; ++type) {
        const auto sound = static_cast<SoundType>(type);
        controller->PlaySound(sound, 0.0f);
        EXPECT_EQ(Source(0).Clip()->Name(), std::string("sfx_") + SoundTypeName(sound));
        // There are more sound types than sources, so each sound is stopped to keep source 0 the
        // first idle one.
        Source(0).Stop();
    }
}

// The record's volumes arrive with the restored record; music starts then.
class AudioRecordTest : public AudioControllerTest {
  protected:
    // The stored settings are wiped so that no earlier record is restored. With a single music
    // track, the random draw has no influence on the outcome.
    void SetUp() override {
        AudioControllerTest::SetUp();
        eng::SettingsStore::Instance().Open({});
        eng::SettingsStore::Instance().DeleteAll();
        eng::Services::SetCloudStore(std::make_unique<eng::FakeCloudStore>());
        eng::Services::SetGameServices(std::make_unique<eng::FakeGameServices>());
        saves = eng::GameObject::Create("Saves")->AddComponent<LocalSave>();
        controller->_musicClips = {eng::AudioClip::Silent("music_a", 2.0)};
    }
    // The world is cleared by the base class first, so the controller and the save module are gone
    // before the services are reset.
    void TearDown() override {
        AudioControllerTest::TearDown();
        eng::Services::Reset();
        eng::SettingsStore::Instance().DeleteAll();
    }
    LocalSave* saves = nullptr;
};

TEST_F(AudioRecordTest, TheRestoredRecordSetsTheVolumesAndStartsTheMusic) {
    SaveData stored;
    stored.SoundVolume = 0.3f;
    stored.MusicVolume = 0.8f;
    // Written before the save module boots, so that RestoreData finds this record and not a new
    // one.
    LocalSave::Save(stored, "LocalData");
    saves->Boot().Forget();
    Boot();
    // Booting alone must not start the music, or it would be heard at a volume the player had not
    // chosen.
    EXPECT_FALSE(controller->_musicSource->IsPlaying());
    saves->RestoreData();
    RunSeconds(1.0);
    ASSERT_TRUE(saves->saveData.has_value());
    for (int i = 0; i < SOURCES; ++i) {
        EXPECT_FLOAT_EQ(Source(i).Volume(), 0.3f);
    }
    EXPECT_FLOAT_EQ(controller->_musicSource->Volume(), 0.8f);
    EXPECT_TRUE(controller->_musicSource->IsPlaying());
}

}  // namespace
