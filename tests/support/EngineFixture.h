/*
 * Base fixture that owns the world, the task scheduler and the tween manager, and moves them only
 * through explicit frame calls, so seconds of game time pass without real waiting. Fixed date,
 * time scale and random seed make runs repeatable.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "async/Async.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/World.h"
#include "tween/TweenManager.h"

namespace eng::testing {

// A fresh World with the scheduler and tweens on the virtual clock, 60 frames a second.
// Step/Run drive frames; everything is torn down between tests.
class EngineFixture : public ::testing::Test {
  protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        Time::Reset();
        Time::SetTimeScale(1.0f);
        Clock::UseVirtual(DateTime::FromParts(2026, 12, 22, 12, 0, 0, DateTimeKind::Utc));
        Random::Seed(1234);
        world = std::make_unique<World>();
        scheduler = std::make_unique<Scheduler>();
        tweens = std::make_unique<TweenManager>();
        world->AddSystem(scheduler.get());
        world->AddSystem(tweens.get());
    }

    void TearDown() override {
        // Objects go first, while the scheduler and tweens they may use still exist. The world
        // holds the systems by raw pointer, so each is removed from it before being freed.
        world->Clear();
        world->RemoveSystem(tweens.get());
        world->RemoveSystem(scheduler.get());
        tweens.reset();
        scheduler.reset();
        world.reset();
        Time::SetTimeScale(1.0f);
    }

    void Step(int frames = 1) { world->RunFrames(frames, FRAME); }
    void RunSeconds(double seconds) { world->Run(seconds, FRAME); }

    std::unique_ptr<World> world;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<TweenManager> tweens;
};

}  // namespace eng::testing
