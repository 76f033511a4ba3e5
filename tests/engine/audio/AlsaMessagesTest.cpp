#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include "audio/AlsaMessages.h"
#include "core/Log.h"

namespace {

// Opening a device ALSA does not know makes it complain; the complaint lands in the log.
TEST(AlsaMessagesTest, TheSoundLibrarysOwnMessagesGoToTheLog) {
    eng::AlsaMessages::RouteToLog();
    eng::LogCapture log;
    snd_pcm_t* pcm = nullptr;
    const int opened = snd_pcm_open(&pcm, "no_such_device_here", SND_PCM_STREAM_PLAYBACK, 0);
    EXPECT_LT(opened, 0);
    if (pcm != nullptr) {
        snd_pcm_close(pcm);
    }
    EXPECT_GE(log.CountContaining("ALSA: "), 1u);
}

}  // namespace
