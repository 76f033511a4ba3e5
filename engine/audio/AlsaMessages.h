#pragma once

namespace eng {

// The sound library below OpenAL writes its own diagnostics straight to the terminal ("ALSA lib
// pcm.c:...: Unknown PCM ..." while it probes devices). They go to the log file instead, at info
// level, one line each. Idempotent.
class AlsaMessages {
  public:
    static void RouteToLog();
};

}  // namespace eng
