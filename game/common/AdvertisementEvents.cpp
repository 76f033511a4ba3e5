/*
 * Keeps the ad service in use behind one pointer that falls back to a default object answering
 * NotLoaded, so Current has an object to return.
 */
#include "common/AdvertisementEvents.h"

namespace {

class NoRewardedAds : public IRewardedAds {
  public:
    void ShowRewardedAsync(const std::string&, Callback callback) override {
        if (callback) {
            callback(AdvertisementStatus::NotLoaded);
        }
    }
};

NoRewardedAds g_none;
IRewardedAds* g_current = &g_none;

}  // namespace

IRewardedAds& IRewardedAds::Current() {
    return *g_current;
}

void IRewardedAds::Install(IRewardedAds* ads) {
    g_current = ads != nullptr ? ads : &g_none;
}
