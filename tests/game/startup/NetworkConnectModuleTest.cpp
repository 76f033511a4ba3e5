/*
 * Checks the gate that holds start-up until the internet is confirmed, with a fake monitor whose
 * answers the tests set by hand. InitializeAsync returns a task that completes when the gate
 * opens, and OpenWithin steps frames until then or until a limit. The module switches the views on
 * AppCoreUI and keeps checking after it has opened, so a later loss is noticed too. Whether
 * internet is needed depends on CommonData, static state that is reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "startup/CommonData.h"
#include "startup/NetworkConnectModule.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "services/FakeNetworkMonitor.h"
#include "services/Services.h"
#include "startup/AppCoreUI.h"
#include "support/EngineFixture.h"

namespace {

class NetworkConnectModuleTest : public eng::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CommonData::Reset();
        eng::SettingsStore::Instance().Open({});
        // The services take ownership of the fake; this pointer only borrows it and must not be
        // used after Services::Reset.
        monitor = &static_cast<eng::FakeNetworkMonitor&>(
            eng::Services::SetNetworkMonitor(std::make_unique<eng::FakeNetworkMonitor>()));
        eng::GameObject* root = eng::GameObject::Create("AppCore");
        ui = root->AddComponent<AppCoreUI>();
        ui->_loading = eng::GameObject::Create("Loading", root);
        ui->_noInternet = eng::GameObject::Create("NoInternet", root);
        ui->_noInternet->SetActive(false);
        ui->ShowLoadingUI();
        gate = root->AddComponent<NetworkConnectModule>();
        gate->SetupNetworkConnectModule(ui, AppCoreConfig{});
    }
    void TearDown() override {
        // The watch ends with its module, on the next frame.
        eng::GameObject::DestroyImmediate(&gate->GetGameObject());
        Step(2);
        EngineFixture::TearDown();
        eng::Services::Reset();
        CommonData::Reset();
        eng::SettingsStore::Instance().Open({});
    }

    // Seconds until the gate opened, stepping at most `limit` seconds.
    double OpenWithin(eng::Task<void>& task, double limit) {
        // On a timeout the result is at or just above the limit, so callers check IsCompleted to
        // tell an opened gate from a spent limit.
        const double start = eng::Time::UnscaledTime();
        while (!task.IsCompleted() && eng::Time::UnscaledTime() - start < limit) {
            Step();
        }
        return eng::Time::UnscaledTime() - start;
    }

    bool OfflineShown() const { return ui->_noInternet->ActiveSelf(); }

    eng::FakeNetworkMonitor* monitor = nullptr;
    AppCoreUI* ui = nullptr;
    NetworkConnectModule* gate = nullptr;
    eng::LogCapture log;
};

TEST_F(NetworkConnectModuleTest, OnlineTheGateOpensAtTheFirstCheckTwoSecondsIn) {
    monitor->SetOnline(true);
    eng::Task<void> task = gate->InitializeAsync();
    EXPECT_TRUE(monitor->Monitoring);
    const double took = OpenWithin(task, 10.0);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_NEAR(2.0, took, 0.05);
    EXPECT_EQ(NetworkConnectStatus::Activated, gate->Status);
    EXPECT_FALSE(monitor->Monitoring);
    EXPECT_FALSE(OfflineShown());
    EXPECT_TRUE(ui->_loading->ActiveSelf());
    EXPECT_TRUE(log.Contains("[RemoteConfig] needInternet: True"));
    EXPECT_TRUE(log.Contains("[RemoteConfig] GetLocalInternetGameValue!"));
}

TEST_F(NetworkConnectModuleTest, OfflineAtStartHoldsUntilACheckSucceedsAndALaterLossShowsTheView) {
    eng::Task<void> task = gate->InitializeAsync();
    // The monitor is never set online before this, so the whole 20 s must pass with the gate shut.
    OpenWithin(task, 20.0);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(NetworkConnectStatus::Deactivated, gate->Status);
    EXPECT_TRUE(OfflineShown());
    EXPECT_FALSE(ui->_loading->ActiveSelf());

    // Only the interface up is not enough: the host must answer too.
    monitor->InternetActive = true;
    // Once the host answers, the gate opens within about 3 s, so 3.1 s is enough to include a
    // repeated check.
    RunSeconds(3.1);
    EXPECT_FALSE(task.IsCompleted());
    monitor->HostReachable = true;
    EXPECT_LE(OpenWithin(task, 10.0), 3.05);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(OfflineShown());
    EXPECT_TRUE(ui->_loading->ActiveSelf());

    // Lost later: the view comes back at a check after the ten-second period, and goes again.
    monitor->SetOnline(false);
    // The loss goes unseen at 9.5 s and is seen by 10.5 s. After the connection returns, the view
    // goes within 3.1 s, so checks come closer together while offline.
    RunSeconds(9.5);
    EXPECT_FALSE(OfflineShown());
    RunSeconds(1.0);
    EXPECT_TRUE(OfflineShown());
    EXPECT_TRUE(monitor->Monitoring);
    monitor->SetOnline(true);
    RunSeconds(3.1);
    EXPECT_FALSE(OfflineShown());
}

TEST_F(NetworkConnectModuleTest, NotNeededReturnsAtOnceAndWatchesNothing) {
    // With the session flag set the remote value decides, and false means that no internet is
    // needed. The status stays Pending because no check is started.
    CommonData::RemoteConfigSessionUpdate = true;
    CommonData::InternetGameValue = false;
    eng::Task<void> task = gate->InitializeAsync();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(NetworkConnectStatus::Pending, gate->Status);
    EXPECT_EQ(0, monitor->Starts);
    RunSeconds(5.0);
    EXPECT_FALSE(OfflineShown());
    EXPECT_TRUE(log.Contains("[RemoteConfig] needInternet: False"));
    // A stored 1 means "not needed", the reverse of what the key's name suggests.
    EXPECT_EQ(1, eng::SettingsStore::Instance().GetInt("internet_game"));
}

}  // namespace
