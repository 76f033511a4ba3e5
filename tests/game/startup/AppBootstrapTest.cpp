/*
 * Starts the app from a small bootstrap scene and checks the order of start-up, from the loading
 * view through the initializers to the game scene. SetUp registers both scenes as callbacks;
 * loading "Bootstrap" builds the views and the bootstrap object, whose initializers write to a
 * shared journal after fixed delays. The tests advance time and compare the journal, the load
 * counters and the views. The flags remoteFails and networkGate are read during that run, so they
 * must be set before the scene loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/Async.h"
#include "core/World.h"
#include "game/shell/ShellFixture.h"
#include "render/Camera.h"
#include "startup/AppBootstrap.h"
#include "startup/AppCore.h"
#include "startup/AppCoreUI.h"
#include "startup/IInitializable.h"
#include "startup/IInitializableAsync.h"

namespace {

// Records the order in which initializers ran and finished.
struct Journal {
    std::vector<std::string> Lines;
};

class SyncInit : public IInitializable {
  public:
    SyncInit(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void Initialize() override { _journal.Lines.push_back(_name); }

  private:
    Journal& _journal;
    std::string _name;
};

// Writes one line at its start and one after its delay, so the journal shows whether the next
// initializer waited for it. With fails set it throws after the delay and the "settled" line is
// missing.
class AsyncInit : public IInitializableAsync {
  public:
    AsyncInit(Journal& journal, std::string name, int waitMs, bool fails = false)
        : _journal(journal), _name(std::move(name)), _waitMs(waitMs), _fails(fails) {}
    eng::Task<void> InitializeAsync() override {
        _journal.Lines.push_back(_name + " started");
        co_await eng::async::Delay(_waitMs);
        if (_fails) {
            throw std::runtime_error(_name + " broke");
        }
        _journal.Lines.push_back(_name + " settled");
    }

  private:
    Journal& _journal;
    std::string _name;
    int _waitMs;
    bool _fails;
};

class AppBootstrapTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AppCore::ResetProcessState();
        world->RegisterScene("Bootstrap", [this] { BuildBootstrap(); });
        world->RegisterScene("Game", [this] {
            ++gameLoads;
            eng::GameObject::Create("GameRoot");
        });
        // The factory is static and captures this fixture, so TearDown has to empty it.
        // remoteFails is read when the factory is called, not here.
        AppBootstrap::CreateRemoteConfigService = [this] {
            return std::make_shared<AsyncInit>(journal, "remote", 300, remoteFails);
        };
        loaded = AppBootstrap::OnAppLoaded.Subscribe([this] { ++appLoaded; });
    }

    void TearDown() override {
        AppBootstrap::OnAppLoaded.Clear();
        AppBootstrap::CreateRemoteConfigService = {};
        AppCore::CreateNetworkConnectModule = {};
        ShellFixture::TearDown();
        AppCore::ResetProcessState();
    }

    void BuildBootstrap() {
        eng::GameObject* viewsRoot = eng::GameObject::Create("AppCoreUI");
        ui = viewsRoot->AddComponent<AppCoreUI>();
        ui->_camera = eng::GameObject::Create("Camera", viewsRoot)->AddComponent<eng::Camera>();
        ui->_loading = eng::GameObject::Create("Loading", viewsRoot);
        ui->_noInternet = eng::GameObject::Create("NoInternet", viewsRoot);
        ui->_noInternet->SetActive(false);
        ui->_loading->SetActive(false);
        ui->_camera->SetEnabled(false);

        eng::GameObject* boot = eng::GameObject::Create("Bootstrap");
        // Activated only after the scene name, the gate flag and the initializers are set, so that
        // the bootstrap comes up fully configured.
        boot->SetActive(false);
        AppBootstrap* bootstrap = boot->AddComponent<AppBootstrap>();
        bootstrap->_appCoreUI = ui;
        bootstrap->_appCoreConfig.SetNextSceneName("Game");
        bootstrap->_appCoreConfig.SetNetworkConnectModuleEnabled(networkGate);
        bootstrap->_initializers.push_back(std::make_shared<SyncInit>(journal, "sync"));
        bootstrap->_initializersAsync.push_back(std::make_shared<AsyncInit>(journal, "first", 200));
        boot->SetActive(true);
    }

    Journal journal;
    AppCoreUI* ui = nullptr;
    bool remoteFails = false;
    bool networkGate = false;
    int gameLoads = 0;
    int appLoaded = 0;
    eng::Event<>::SubscriptionId loaded = 0;
};

TEST_F(AppBootstrapTest, RunsTheInitializersInOrderThenLoadsTheGameScene) {
    world->LoadSceneImmediate("Bootstrap");
    EXPECT_TRUE(ui->_loading->ActiveSelf());
    EXPECT_TRUE(ui->_camera->IsEnabled());
    // The delays run one after the other, 200 ms for "first" and then 300 ms for "remote", 500 ms
    // in all. At 0.4 s the second is still waiting, at 0.7 s both are done. Run side by side, they
    // would already have finished by 0.4 s.
    RunSeconds(0.4);
    EXPECT_EQ(0, gameLoads);  // the remote values have not settled yet
    RunSeconds(0.3);

    EXPECT_EQ((std::vector<std::string>{"sync", "first started", "first settled", "remote started",
                                        "remote settled"}),
              journal.Lines);
    EXPECT_EQ(1, appLoaded);
    // Raising the event leaves it without subscribers, so a handler has to subscribe again to hear
    // about the next load.
    EXPECT_FALSE(AppBootstrap::OnAppLoaded.HasSubscribers());
    EXPECT_EQ(1, gameLoads);
    EXPECT_NE(nullptr, world->Find("GameRoot"));
    EXPECT_EQ(nullptr, world->Find("Bootstrap"));
    // The views came along under the persistent root, now hidden with their camera.
    ASSERT_NE(nullptr, world->Find("AppCore/AppCoreUI"));
    EXPECT_FALSE(ui->_loading->ActiveSelf());
    EXPECT_FALSE(ui->_camera->IsEnabled());
    EXPECT_NE(nullptr, AppCore::Instance);
    EXPECT_EQ(nullptr, AppCore::NetworkConnectModule());
}

TEST_F(AppBootstrapTest, SecondBootstrapRunSkipsTheInitializers) {
    world->LoadSceneImmediate("Bootstrap");
    RunSeconds(1.0);
    ASSERT_EQ(1, gameLoads);
    journal.Lines.clear();
    int laterSubscriber = 0;
    // The fixture's own handler was dropped in the first run, so appLoaded stays at 1 while this
    // new one is called once.
    AppBootstrap::OnAppLoaded.Subscribe([&laterSubscriber] { ++laterSubscriber; });

    world->LoadScene("Bootstrap");
    // 0.2 s is shorter than the 500 ms the initializers need, so the game scene can load by then
    // only if they are skipped.
    RunSeconds(0.2);
    EXPECT_TRUE(journal.Lines.empty());
    EXPECT_EQ(1, laterSubscriber);
    EXPECT_EQ(1, appLoaded);
    EXPECT_EQ(2, gameLoads);
}

TEST_F(AppBootstrapTest, FailingInitializerStopsStartUpWithTheLoadingViewUp) {
    remoteFails = true;
    world->LoadSceneImmediate("Bootstrap");
    RunSeconds(2.0);
    EXPECT_EQ(0, appLoaded);
    EXPECT_EQ(0, gameLoads);
    EXPECT_TRUE(ui->_loading->ActiveSelf());
    EXPECT_EQ(1u, log.CountContaining("remote broke"));
}

TEST_F(AppBootstrapTest, NetworkGateHoldsStartUpUntilItOpens) {
    networkGate = true;
    bool gateOpen = false;
    AppCore::CreateNetworkConnectModule = [&](eng::GameObject& root, const AppCoreConfig&,
                                              AppCoreUI* views) {
        EXPECT_EQ("AppCore", root.Name());
        EXPECT_EQ(ui, views);
        struct Gate : IInitializableAsync {
            bool* Open;
            eng::Task<void> InitializeAsync() override {
                // Copied to a local so that the waiting lambda holds the flag's address itself and
                // does not reach through the gate object.
                bool* open = Open;
                co_await eng::async::WaitUntil([open] { return *open; });
            }
        };
        // A plain pointer is handed back, so the gate has to outlive the call, which static
        // storage provides. Open is set on each call because gateOpen is a local of the test.
        static Gate gate;
        gate.Open = &gateOpen;
        return &gate;
    };
    world->LoadSceneImmediate("Bootstrap");
    RunSeconds(2.0);
    EXPECT_EQ(0, gameLoads);
    EXPECT_NE(nullptr, AppCore::NetworkConnectModule());
    gateOpen = true;
    RunSeconds(0.1);
    EXPECT_EQ(1, gameLoads);
}

// One action and the view state expected after it. The steps share the same views, so each
// expectation builds on the steps before.
struct ViewStep {
    const char* Action;
    bool Loading;
    bool NoInternet;
    bool Camera;
};

TEST_F(AppBootstrapTest, NoInternetViewTakesTheLoadingViewsPlace) {
    BuildBootstrap();  // created: loading view up
    // HideNoInternetUI brings the loading view back only if it was up before: the second step does
    // so, but after HideLoadingUI the last step leaves both hidden. The camera is on while either
    // view is up.
    const ViewStep steps[] = {
        {"ShowNoInternetUI", false, true, true},   {"HideNoInternetUI", true, false, true},
        {"HideLoadingUI", false, false, false},    {"ShowNoInternetUI", false, true, true},
        {"HideNoInternetUI", false, false, false},
    };
    for (const ViewStep& step : steps) {
        std::string action = step.Action;
        if (action == "ShowNoInternetUI") {
            ui->ShowNoInternetUI();
        } else if (action == "HideNoInternetUI") {
            ui->HideNoInternetUI();
        } else {
            ui->HideLoadingUI();
        }
        EXPECT_EQ(step.Loading, ui->_loading->ActiveSelf()) << action;
        EXPECT_EQ(step.NoInternet, ui->_noInternet->ActiveSelf()) << action;
        EXPECT_EQ(step.Camera, ui->_camera->IsEnabled()) << action;
    }
}

}  // namespace
