#pragma once

#include <cstdint>

namespace eng {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double scaledTime = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

// Frame timing as the game sees it. Scaled values follow TimeScale (0 while the app has no focus);
// unscaled values do not. Advanced only by the frame loop (or a test driving it).
class Time {
  public:
    static constexpr float FIXED_DELTA = 0.02f;

    static float DeltaTime() { return s.deltaTime; }
    static float UnscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float FixedDeltaTime() { return FIXED_DELTA; }
    // Seconds of scaled time since start (physics and scaled delays count this).
    static double ScaledTime() { return s.scaledTime; }
    static double UnscaledTime() { return s.unscaledTime; }
    static float TimeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
    static std::int64_t FrameCount() { return s.frameCount; }
    static int TargetFrameRate() { return s.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s.targetFrameRate = fps; }
    // True while fixed steps run (contact callbacks, FixedUpdate).
    static bool InFixedStep() { return s.inFixedStep; }

    // Frame loop only: starts a frame of the given real (unscaled) length in seconds.
    static void BeginFrame(double unscaledDelta);
    static void SetInFixedStep(bool value) { s.inFixedStep = value; }
    static void Reset();
    // The whole timing state, to bring a recorded moment back (the target frame rate stays).
    static TimeState State() { return s; }
    static void Restore(const TimeState& state) {
        const int fps = s.targetFrameRate;
        s = state;
        s.targetFrameRate = fps;
        s.inFixedStep = false;
    }

  private:
    static TimeState s;
};

}  // namespace eng
