#pragma once

#include <memory>

#include "core/SettingsStore.h"
#include "services/FakeAdMediation.h"
#include "services/Services.h"

namespace eng::testing {

// A player past the first start: an age is stored, so the age gate lets the game start at once,
// and the ad SDK has no ad to show, so no offer or interstitial comes between a test's steps.
// With `toursTaken`, a player who starts without a record gets one that has been through the
// menu and first-game tutorials (every other field as a new record has it). Call after the
// runtime is made and before the bootstrap scene loads.
inline void PrepareReturningPlayer(bool toursTaken = false) {
    eng::SettingsStore& store = eng::SettingsStore::Instance();
    store.SetInt("user_age", 30);
    if (toursTaken && !store.HasKey("LocalData")) {
        store.SetString("LocalData", R"({"TutorCompleted":true,"MenuTutorCompleted":true})");
    }
    auto ads = std::make_unique<eng::FakeAdMediation>();
    ads->Fill = false;
    eng::Services::SetAds(std::move(ads));
}

}  // namespace eng::testing
