#pragma once

namespace eng {

// Writes a crash note into the log file when the program dies of a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) or an uncaught exception: the signal and a backtrace. Then the
// signal takes its course as before (the handler that was there, or the default action), so a
// sanitizer report or a core dump still follows.
class CrashReporter {
  public:
    static void Install();
};

}  // namespace eng
