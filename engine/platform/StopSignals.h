#pragma once

namespace eng {

// SIGTERM and SIGINT as a request to stop: the frame loop and every automation command notice it
// within a frame and the program quits as a quit does (the store is written). A second signal
// while stopping is handled the same way; nothing is cut short mid-write.
class StopSignals {
  public:
    // Installs the handlers (without SA_RESTART, so a blocking read of a script returns).
    static void Install();
    static bool Requested();
    // The signal that asked, as "SIGTERM" or "SIGINT"; "a stop request" when none did.
    static const char* Name();
    // The number of that signal, 0 when none.
    static int Signal();
    // Asks for a stop as a signal would (tests).
    static void Request(int signal);
    static void Reset();
};

}  // namespace eng
