/*
 * Records a stop signal in one flag that the program polls: the handler does nothing but store the
 * number, and the queries read it until Reset clears it.
 */
#include "platform/StopSignals.h"

#include <csignal>

namespace eng {
namespace {

// A volatile sig_atomic_t is what a handler may portably write; 0 means no request.
volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

}  // namespace

void StopSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignals::Requested() {
    return g_stopSignal != 0;
}

int StopSignals::Signal() {
    return g_stopSignal;
}

const char* StopSignals::Name() {
    switch (g_stopSignal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a stop request";
    }
}

void StopSignals::Request(int signal) {
    g_stopSignal = signal;
}

void StopSignals::Reset() {
    g_stopSignal = 0;
}

}  // namespace eng
