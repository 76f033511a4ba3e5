/*
 * Runs particle effects through simulated time and checks how long they play, how many particles
 * live and where they are drawn. The fixture ties a RenderSystem to a recording device, so a test
 * can read draw commands instead of pixels. Tests set an effect's fields first, then call Play or
 * Emit, then advance frames. Steps and lifetimes are chosen to fall clearly on one side of each
 * limit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameObject.h"
#include "core/Random.h"
#include "render/Bitmap.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "render/RecordingRenderer2D.h"
#include "render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class ParticleSystemTest : public testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        render = std::make_unique<RenderSystem>(device);
        world->AddSystem(render.get());
        GameObject::Create("Camera")->AddComponent<Camera>();
        sprite.Name = "spark";
        sprite.TextureId = device.CreateTexture(Bitmap(8, 8)).Id;
        sprite.Width = sprite.Height = 8;
    }

    // Order matters: the objects go first, then the world gives up its raw pointer to the render
    // system, and only then is that system destroyed. The base fixture is torn down last, as the
    // world is still used here.
    void TearDown() override {
        world->Clear();
        world->RemoveSystem(render.get());
        render.reset();
        EngineFixture::TearDown();
    }

    // One second long, ten particles at once that live half a second.
    ParticleSystem* MakeBurst(const char* name = "Effect") {
        auto* p = GameObject::Create(name)->AddComponent<ParticleSystem>();
        p->Duration = 1.0f;
        // Equal ends make the range a fixed value, so the ten particles die together and tests can
        // expect exact counts. Speed keeps a real range.
        p->StartLifetime = {0.5f, 0.5f};
        p->StartSpeed = {1.0f, 3.0f};
        p->Bursts = {{0.0f, 10}};
        p->SetSprite(sprite);
        return p;
    }

    // The device holds the latest frame's commands, not a growing history: after 0.2 s of frames
    // the seed test still finds ten.
    std::vector<Rect> DrawnRects() const {
        std::vector<Rect> rects;
        for (const DrawCommand& c : device.Commands()) {
            rects.push_back(c.Dst);
        }
        return rects;
    }

    RecordingRenderer2D device;
    std::unique_ptr<RenderSystem> render;
    Sprite sprite;
};

struct TimelineCase {
    const char* Name;
    double At;  // seconds after Play
    bool Playing;
    bool Emitting;
    int Count;
};

class ParticleTimeline : public ParticleSystemTest,
                         public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(ParticleTimeline, PlaysForItsDurationAndUntilTheLastParticleDies) {
    const TimelineCase& c = GetParam();
    ParticleSystem* p = MakeBurst();
    EXPECT_FALSE(p->IsPlaying());
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    RunSeconds(c.At);
    EXPECT_EQ(p->IsPlaying(), c.Playing);
    EXPECT_EQ(p->IsEmitting(), c.Emitting);
    EXPECT_EQ(p->ParticleCount(), c.Count);
}

// Particles live until 0.5 s and the timeline runs until 1 s. At 0.7 s the count is therefore 0
// while the effect still plays and emits; at 1.05 s both limits have passed.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleTimeline,
                         ::testing::Values(TimelineCase{"FirstFrame", 1.0 / 60.0, true, true, 10},
                                           TimelineCase{"BurstAlive", 0.4, true, true, 10},
                                           TimelineCase{"BurstDeadTimelineRuns", 0.7, true, true,
                                                        0},
                                           TimelineCase{"Finished", 1.05, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ParticleSystemTest, LongLivedParticlesKeepItPlayingPastTheDuration) {
    ParticleSystem* p = MakeBurst();
    p->StartLifetime = {2.0f, 2.0f};
    p->Play();
    RunSeconds(1.5);
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), 10);
    // That makes 2.1 s since Play, just past the 2 s lifetime.
    RunSeconds(0.6);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, RateEmitsOverTheTimelineAndLoopingRepeatsBursts) {
    ParticleSystem* rate = MakeBurst("Rate");
    rate->Bursts.clear();
    rate->RateOverTime = 30.0f;
    rate->StartLifetime = {5.0f, 5.0f};
    rate->Play();
    RunSeconds(1.5);
    // Emission stops with the 1 s duration although 1.5 s have passed: 30 per second gives 30, not
    // 45. One particle of slack allows for frame rounding, and the 5 s lifetime means none has
    // died.
    EXPECT_NEAR(rate->ParticleCount(), 30, 1);

    ParticleSystem* loop = MakeBurst("Loop");
    loop->Looping = true;
    loop->StartLifetime = {5.0f, 5.0f};
    loop->Play();
    RunSeconds(2.5);  // bursts at 0, 1 and 2 s
    EXPECT_TRUE(loop->IsEmitting());
    // Three bursts of ten; with a 5 s lifetime the first is still alive.
    EXPECT_EQ(loop->ParticleCount(), 30);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingDoesNotRestart) {
    ParticleSystem* p = MakeBurst();
    p->Play();
    RunSeconds(0.5);
    p->Play();
    // The tolerance is a little over one frame of 1/60 s.
    EXPECT_NEAR(p->PlaybackTime(), 0.5f, 0.02f);
    // Now 1.1 s after the first Play, so the effect is over. Had the second Play restarted it, it
    // would be at 0.6 s and still playing.
    RunSeconds(0.6);
    EXPECT_FALSE(p->IsPlaying());
    p->Play();  // finished: plays again from the start
    Step();
    EXPECT_EQ(p->ParticleCount(), 10);
}

// An idle effect is passed by the frame loop; Emit on it, like Play, brings it back: its
// particles age and die.
TEST_F(ParticleSystemTest, EmitAfterRestingAgesTheParticlesAgain) {
    ParticleSystem* p = MakeBurst();
    RunSeconds(0.5);  // never played: idle
    p->Emit(3);
    RunSeconds(0.2);
    EXPECT_EQ(p->ParticleCount(), 3);
    // Brings the particles' age to 0.55 s, past their 0.5 s life. If the idle effect had not woken
    // up, the count would stay at 3.
    RunSeconds(0.35);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, StorageCapsParticlesAndDeactivationStopsAndClears) {
    ParticleSystem* p = MakeBurst();
    // Less than the burst of ten, so six particles find no room and are dropped.
    p->MaxParticles = 4;
    p->Play();
    Step();
    EXPECT_EQ(p->ParticleCount(), 4);
    // Takes effect at once: the checks below run without another frame.
    p->GetGameObject().SetActive(false);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenActivated) {
    GameObject* object = GameObject::Create("Burning");
    // Inactive before the component is added, so the flags can be set before activation acts on
    // them.
    object->SetActive(false);
    auto* p = object->AddComponent<ParticleSystem>();
    p->PlayOnAwake = true;
    p->Looping = true;
    EXPECT_FALSE(p->IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesUnlessUnscaled) {
    ParticleSystem* scaled = MakeBurst("Scaled");
    ParticleSystem* unscaled = MakeBurst("Unscaled");
    unscaled->UnscaledTime = true;
    scaled->Play();
    unscaled->Play();
    // Two seconds outlast the 1 s effect, but just the unscaled one gets to use them; the other
    // stays where it was.
    Time::SetTimeScale(0.0f);
    RunSeconds(2.0);
    EXPECT_TRUE(scaled->IsPlaying());
    EXPECT_FALSE(unscaled->IsPlaying());
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto run = [&] {
        // Seeding inside the run puts both runs at the same point of the random sequence.
        CosmeticRandom::Seed(77);
        ParticleSystem* p = MakeBurst();
        p->ShapeRadius = 0.5f;
        p->GravityModifier = 1.0f;
        p->Play();
        RunSeconds(0.2);
        std::vector<Rect> rects = DrawnRects();
        // Removes the effect so that its particles are not drawn in the second run; the rectangles
        // have already been copied.
        GameObject::DestroyImmediate(&p->GetGameObject());
        return rects;
    };
    const std::vector<Rect> first = run();
    const std::vector<Rect> second = run();
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first, second);
    // Spread out: not all at one spot.
    EXPECT_NE(first.front(), first.back());
}

TEST_F(ParticleSystemTest, EmitterScaleScalesSizeAndFadeEndsTransparent) {
    ParticleSystem* p = MakeBurst();
    p->StartSize = {0.5f, 0.5f};
    // With no speed the particles stay at the emitter, so their position can be checked exactly.
    p->StartSpeed = {0.0f, 0.0f};
    p->GetTransform().SetLocalScale(2.0f);
    p->Play();
    Step();
    ASSERT_FALSE(device.Commands().empty());
    // 0.5 units * scale 2 * 96 px per unit.
    EXPECT_NEAR(device.Commands()[0].Dst.width, 96.0f, 1e-3f);
    // Dst.x is the left edge; adding half of the 96 px width gives the centre, which is the middle
    // of a 540 px wide screen.
    EXPECT_NEAR(device.Commands()[0].Dst.x + 48.0f, 270.0f, 1e-3f);
    const float earlyAlpha = device.Commands()[0].Tint.a;
    RunSeconds(0.4);
    ASSERT_FALSE(device.Commands().empty());
    // Over four fifths of the 0.5 s life is gone by now, so the tint must have lost most of its
    // alpha.
    EXPECT_LT(device.Commands()[0].Tint.a, earlyAlpha * 0.3f);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem* p = MakeBurst();
    // Without a starting speed, movement comes from gravity alone.
    p->StartSpeed = {0.0f, 0.0f};
    p->GravityModifier = 1.0f;
    p->Play();
    Step();
    const float startY = device.Commands()[0].Dst.y;
    // Short enough that the particles, which live 0.5 s, are still drawn; the 20 px asked for
    // below are about 0.2 units.
    RunSeconds(0.3);
    EXPECT_GT(device.Commands()[0].Dst.y, startY + 20.0f);  // y grows downwards on screen
}

}  // namespace
}  // namespace eng
