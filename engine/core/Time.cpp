/*
 * Advances the one shared TimeState by a frame, or resets it.
 */
#include "core/Time.h"

namespace eng {

TimeState Time::s{};

void Time::BeginFrame(double unscaledDelta) {
    s.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    s.deltaTime = static_cast<float>(unscaledDelta * s.timeScale);
    s.unscaledTime += unscaledDelta;
    s.scaledTime += unscaledDelta * s.timeScale;
    ++s.frameCount;
}

void Time::Reset() {
    // Saved first: the frame rate setting outlives a reset.
    int fps = s.targetFrameRate;
    s = TimeState{};
    s.targetFrameRate = fps;
}

}  // namespace eng
