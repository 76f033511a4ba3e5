#pragma once

// The remote values, shared by the whole program: the defaults until the remote configuration
// applies what it fetched.
struct CommonData {
    static constexpr const char* InterstitialIntervalKey = "interstitial_interval";
    static constexpr const char* InternetGameKey = "internet_game";
    static constexpr int DEFAULT_INTERSTITIAL_INTERVAL = 240;

    // Seconds between timed interstitials.
    static inline int InterstitialIntervalValue = DEFAULT_INTERSTITIAL_INTERVAL;
    // The game needs the internet.
    static inline bool InternetGameValue = true;
    // Remote values were applied during this run.
    static inline bool RemoteConfigSessionUpdate = false;

    // Back to the defaults, as at process start (tests).
    static void Reset() {
        InterstitialIntervalValue = DEFAULT_INTERSTITIAL_INTERVAL;
        InternetGameValue = true;
        RemoteConfigSessionUpdate = false;
    }
};
