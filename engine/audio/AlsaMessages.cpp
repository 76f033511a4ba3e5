/*
 * Replaces ALSA's error handler with one that formats each diagnostic and passes it to the engine
 * log.
 */
#include "audio/AlsaMessages.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/Log.h"

namespace eng {
namespace {

void ToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a message longer than 511 characters and still terminates it, so the fixed
    // buffer cannot overflow.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::string text = std::string("ALSA: ") + message;
    if (err != 0) {
        text += std::string(" (") + snd_strerror(err) + ")";
    }
    (void)file;
    (void)line;
    (void)function;
    Log::Info(text);
}

}  // namespace

void AlsaMessages::RouteToLog() {
    snd_lib_error_set_handler(&ToLog);
}

}  // namespace eng
