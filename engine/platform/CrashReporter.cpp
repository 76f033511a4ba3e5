#include "platform/CrashReporter.h"

#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>

#include "core/LogFileSink.h"

namespace eng {
namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int MAX_FRAMES = 64;

struct sigaction g_previous[sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]];
// A stack of its own: a stack overflow must still get its note.
alignas(16) char g_alternateStack[64 * 1024];
volatile std::sig_atomic_t g_reporting = 0;

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

void Write(const char* text) {
    LogFileSink::WriteFromSignalHandler(text, std::strlen(text));
}

// Only async-signal-safe calls from here on (backtrace is made safe by a warm-up at install).
void WriteNote(const char* what) {
    Write("\n[crash] ");
    Write(what);
    Write("; backtrace:\n");
    void* frames[MAX_FRAMES];
    int count = backtrace(frames, MAX_FRAMES);
    int fd = LogFileSink::CurrentDescriptor();
    if (fd >= 0) {
        backtrace_symbols_fd(frames, count, fd);
    }
    Write("[crash] end of note\n");
}

void OnFatalSignal(int signal) {
    if (g_reporting == 0) {
        g_reporting = 1;
        char line[64] = "Fatal signal ";
        std::strcat(line, SignalName(signal));
        WriteNote(line);
    }
    for (std::size_t i = 0; i < sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]; ++i) {
        if (FATAL_SIGNALS[i] == signal) {
            sigaction(signal, &g_previous[i], nullptr);
        }
    }
    // A fault repeats when the handler returns and then meets the previous handler; a signal
    // that was sent is sent again.
    raise(signal);
}

void OnTerminate() {
    if (g_reporting == 0) {
        g_reporting = 1;
        const char* what = "Uncaught exception";
        try {
            if (std::exception_ptr current = std::current_exception()) {
                std::rethrow_exception(current);
            }
        } catch (const std::exception& e) {
            Write("\n[crash] Uncaught exception: ");
            Write(e.what());
            what = "terminate";
        } catch (...) {
        }
        WriteNote(what);
    }
    std::abort();
}

}  // namespace

void CrashReporter::Install() {
    // backtrace() loads its unwinder on first use; doing that now keeps the handler free of it.
    void* warm[1];
    backtrace(warm, 1);
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);
    for (std::size_t i = 0; i < sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]; ++i) {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK;
        sigaction(FATAL_SIGNALS[i], &action, &g_previous[i]);
    }
    std::set_terminate(OnTerminate);
}

}  // namespace eng
