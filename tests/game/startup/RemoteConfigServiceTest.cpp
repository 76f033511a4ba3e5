/*
 * Checks how remote values reach CommonData and the stored internet setting, and what start-up
 * does when they are late or missing. Start creates a service and steps frames until its task
 * completes, while the fake decides how the dependencies and the fetch turn out. A successful
 * fetch publishes the values and sets the session flag; without one the defaults stay and start-up
 * settles all the same. NetworkConnectModule then answers from the remote value or from the stored
 * key.
 */
#include <gtest/gtest.h>

#include <memory>

#include "startup/CommonData.h"
#include "startup/NetworkConnectModule.h"
#include "startup/RemoteConfigService.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "services/FakeRemoteConfig.h"
#include "services/Services.h"
#include "support/EngineFixture.h"

namespace {

class RemoteConfigServiceTest : public eng::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CommonData::Reset();
        eng::SettingsStore::Instance().Open({});
        remote = &static_cast<eng::FakeRemoteConfig&>(
            eng::Services::SetRemoteConfig(std::make_unique<eng::FakeRemoteConfig>()));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        eng::Services::Reset();
        CommonData::Reset();
        eng::SettingsStore::Instance().Open({});
    }

    // Runs the start to its end; the seconds of scaled time it took.
    double Start() {
        // Held by the fixture and not by a local, so the service is still alive when an answer
        // arrives after Start has returned.
        service = std::make_shared<RemoteConfigService>();
        eng::Task<void> task = service->InitializeAsync();
        const double start = eng::Time::ScaledTime();
        // The 10 s limit keeps a start that never settles from hanging the run; a start that gives
        // up waiting after 5 s still fits well inside it.
        while (!task.IsCompleted() && eng::Time::ScaledTime() - start < 10.0) {
            Step();
        }
        EXPECT_TRUE(task.IsCompleted());
        return eng::Time::ScaledTime() - start;
    }

    eng::FakeRemoteConfig* remote = nullptr;
    std::shared_ptr<RemoteConfigService> service;
    eng::LogCapture log;
};

TEST_F(RemoteConfigServiceTest, PublishesTheRemoteValuesAndTheInternetSettingFollowsThem) {
    struct Case {
        bool internet;
        bool storedBefore;
        bool storedAfter;
    };
    // The key works in reverse: a remote false stores it as 1, a remote true removes it. The cases
    // cover false with no key, true over a stored key, and true with no key, which must not create
    // one.
    for (const Case& c :
         {Case{false, false, true}, Case{true, true, false}, Case{true, false, false}}) {
        // Values left by the previous case, such as the interval of 90 or the session flag, would
        // hide a fetch that published nothing.
        CommonData::Reset();
        eng::SettingsStore& store = eng::SettingsStore::Instance();
        store.DeleteAll();
        if (c.storedBefore) {
            store.SetInt("internet_game", 1);
        }
        remote->Remote = {{"interstitial_interval", std::int64_t{90}},
                          {"internet_game", c.internet}};
        EXPECT_LT(Start(), 1.0);
        EXPECT_EQ(InitStatus::Ready, service->RemoteConfigStatus());
        EXPECT_EQ(90, CommonData::InterstitialIntervalValue);
        EXPECT_EQ(c.internet, CommonData::InternetGameValue);
        EXPECT_TRUE(CommonData::RemoteConfigSessionUpdate);
        // The expiration is compared in seconds: 6 hours are 21600.
        EXPECT_EQ(6.0 * 3600.0, remote->LastCacheExpiration);
        EXPECT_EQ(c.internet, NetworkConnectModule::GetRemoteConfigInternetGameValue());
        EXPECT_EQ(c.storedAfter, store.HasKey("internet_game")) << c.internet;
        if (c.storedAfter) {
            EXPECT_EQ(1, store.GetInt("internet_game"));
        }
    }
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_EQ(3u, log.CountContaining("Remote data loaded and ready (last fetch time 2026-01-01"));
}

TEST_F(RemoteConfigServiceTest, AFailedFetchKeepsTheDefaultsAndTheEarlierRunsAnswer) {
    remote->FetchSucceeds = false;
    eng::SettingsStore::Instance().SetInt("internet_game", 1);
    Start();
    EXPECT_EQ(InitStatus::Fail, service->RemoteConfigStatus());
    EXPECT_EQ(240, CommonData::InterstitialIntervalValue);
    EXPECT_FALSE(CommonData::RemoteConfigSessionUpdate);
    // An earlier run was told the internet is not needed: the game still starts offline.
    EXPECT_FALSE(NetworkConnectModule::GetLocalInternetGameValue());
    // Without the key the local answer falls back to needing the internet.
    eng::SettingsStore::Instance().DeleteKey("internet_game");
    EXPECT_TRUE(NetworkConnectModule::GetLocalInternetGameValue());
}

TEST_F(RemoteConfigServiceTest, UnavailableDependenciesFailTheServiceAndTheStartStillSettles) {
    remote->Dependencies = eng::RemoteDependencyStatus::UnavailableOther;
    const double took = Start();
    EXPECT_EQ(InitStatus::Fail, service->ServiceStatus());
    EXPECT_EQ(0, remote->FetchCalls);
    // No fetch is made, yet the start takes the full 5 s before it settles.
    EXPECT_NEAR(5.0, took, 0.05);
    EXPECT_TRUE(log.CountContaining("UnavailableOther") > 0);
}

TEST_F(RemoteConfigServiceTest, ALateAnswerStillChangesTheValuesAfterTheFiveSecondStart) {
    remote->HoldFetch = true;
    remote->Remote = {{"interstitial_interval", std::int64_t{90}}, {"internet_game", false}};
    EXPECT_NEAR(5.0, Start(), 0.05);
    EXPECT_EQ(240, CommonData::InterstitialIntervalValue);
    EXPECT_FALSE(CommonData::RemoteConfigSessionUpdate);
    remote->CompleteFetch();
    // The held fetch completes after the start has settled, and a few frames let its result be
    // published.
    Step(3);
    EXPECT_EQ(90, CommonData::InterstitialIntervalValue);
    EXPECT_FALSE(CommonData::InternetGameValue);
    EXPECT_TRUE(CommonData::RemoteConfigSessionUpdate);
}

}  // namespace
