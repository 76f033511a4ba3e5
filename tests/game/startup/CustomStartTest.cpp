/*
 * Runs the start of the game scene against fake game services: a sign-in where needed, the restore
 * of the save record, then the boot of the modules. StartGame puts the orchestrator on an object
 * that removes itself; that teardown sets the sequence going and stepping the world carries it on.
 * Each raise of OnDataRestored boots the modules that are not booted yet. The fixture records
 * restores and blocker changes, and log lines stand as evidence for steps that leave no other
 * trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/TimeManager.h"
#include "core/Time.h"
#include "game/shell/ShellFixture.h"
#include "platform/Application.h"
#include "platform/Vibration.h"
#include "blockers/LoaderBlocker.h"
#include "startup/CustomStart.h"
#include "DestroyOnCreate.h"
#include "startup/StartupFlow.h"

namespace {

// A module that counts how often it was started.
class CountingBoot : public BaseBoot {
  public:
    // Counts starts, not finished boots: it rises at once, while IsBooted follows only after the
    // delay.
    int Boots = 0;
    eng::Task<void> Boot() override {
        ++Boots;
        return BaseBoot::Boot();
    }
};

class CustomStartTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        eng::Vibration::Reset();
        blockerSubscription = LoaderBlocker::OnSetBlockerState.Subscribe([this](bool shown) {
            blocker.push_back(shown);
            // Filled together with blocker, so equal indexes describe the same change. As long as
            // the log line is not written, the restore has not been asked for.
            beforeRestoreAsked.push_back(log.Count("Trying to restore data") == 0);
        });
        saves = eng::GameObject::Create("Saves")->AddComponent<LocalSave>();
        saves->OnDataRestored.Subscribe([this] { ++restored; });
        audio = eng::GameObject::Create("Audio")->AddComponent<CountingBoot>();
        audio->DelayInMS = 100;
        clock = eng::GameObject::Create("Clock")->AddComponent<TimeManager>();
        clock->DelayInMS = 200;
        late = eng::GameObject::Create("Late")->AddComponent<CountingBoot>();
        // The delays are spread so that a test can stop in between: at 0.5 s the audio (100 ms)
        // and clock (200 ms) delays are over while this module still waits.
        late->DelayInMS = 1000;
    }

    void TearDown() override {
        LoaderBlocker::OnSetBlockerState.Unsubscribe(blockerSubscription);
        ShellFixture::TearDown();
        // Static state outlives the world, so the pointer to the destroyed clock must be dropped.
        // The time scale below is also global, and a test that ended without focus would leave it
        // at 0.
        TimeManager::Instance = nullptr;
        eng::Vibration::Reset();
        eng::Time::SetTimeScale(1.0f);
    }

    // The orchestrator on an object that removes itself at creation, as in the game scene.
    CustomStart& StartGame() {
        eng::GameObject* gate = eng::GameObject::Create("StartGate");
        gate->SetActive(false);
        CustomStart* start = gate->AddComponent<CustomStart>();
        start->_saves = saves;
        start->_audio = audio;
        start->_booters = {clock, late};
        gate->AddComponent<DestroyOnCreate>();
        // Activation runs DestroyOnCreate, which asks for the object's removal. The start-up work
        // follows from that teardown, and the returned reference is good only until the object is
        // gone.
        gate->SetActive(true);
        return *start;
    }

    LocalSave* saves = nullptr;
    CountingBoot* audio = nullptr;
    TimeManager* clock = nullptr;
    CountingBoot* late = nullptr;
    int restored = 0;
    std::vector<bool> blocker;
    // Whether each blocker change came before the record's restore was asked for.
    std::vector<bool> beforeRestoreAsked;
    eng::Event<bool>::SubscriptionId blockerSubscription = 0;
};

enum class Provider { SignedIn, SignsIn, FailsSignIn, AuthenticatingFirst, Unavailable };

struct SignInCase {
    const char* Name;
    Provider State;
    int SignInCalls;
    bool LogsAuthenticated;
    bool HandlerRuns;
    const char* StatusLine;  // null: no status lines
    bool BlockerBeforeRestore;
};

// The handler and the status lines are separate: a failed sign-in runs the handler but reports no
// status. With AuthenticatingFirst only the first status is logged, and the start still completes.
const SignInCase SIGN_IN_CASES[] = {
    {"SignedIn", Provider::SignedIn, 0, true, false, nullptr, false},
    {"SignsIn", Provider::SignsIn, 1, false, true, "Auth status: Authenticated", true},
    {"FailingSignIn", Provider::FailsSignIn, 1, false, true, nullptr, true},
    {"FirstStatusOnly", Provider::AuthenticatingFirst, 1, false, true,
     "Auth status: Authenticating", true},
    {"ProviderUnavailable", Provider::Unavailable, 0, false, false, nullptr, false},
};

class CustomStartSignInTest : public CustomStartTest,
                              public ::testing::WithParamInterface<SignInCase> {};

TEST_P(CustomStartSignInTest, RestoresTheRecordAndBootsEveryModule) {
    const SignInCase& c = GetParam();
    games->Available = c.State != Provider::Unavailable;
    games->SignedIn = c.State == Provider::SignedIn;
    // Falls through to Authenticated for SignedIn and Unavailable too, where it plays no part
    // because no sign-in is made.
    games->SignInResult = c.State == Provider::FailsSignIn
                              ? eng::FakeGameServices::SignInOutcome::Error
                          : c.State == Provider::AuthenticatingFirst
                              ? eng::FakeGameServices::SignInOutcome::AuthenticatingFirst
                              : eng::FakeGameServices::SignInOutcome::Authenticated;
    StartGame();
    RunSeconds(3.0);

    EXPECT_EQ(c.SignInCalls, games->SignInCalls);
    EXPECT_EQ(c.LogsAuthenticated ? 1u : 0u, log.Count("Authenticated"));
    EXPECT_EQ(c.HandlerRuns ? 1u : 0u,
              log.Count("Call auth status change event", eng::LogLevel::Error));
    if (c.StatusLine != nullptr) {
        EXPECT_EQ(1u, log.Count("Received auth status change event"));
        EXPECT_EQ(1u, log.Count(c.StatusLine));
        // Counting by prefix makes sure that no second, different status was logged besides the
        // expected line.
        EXPECT_EQ(1u, log.CountContaining("Auth status: "));
        EXPECT_EQ(1u, log.CountContaining("Local player: "));
    } else {
        EXPECT_EQ(0u, log.Count("Received auth status change event"));
        EXPECT_EQ(0u, log.CountContaining("Auth status: "));
    }
    EXPECT_EQ(1, restored);
    ASSERT_TRUE(saves->saveData.has_value());
    EXPECT_EQ(1u, log.Count("CallBoot"));
    EXPECT_EQ(1, audio->Boots);
    EXPECT_TRUE(clock->IsBooted);
    EXPECT_TRUE(late->IsBooted);
    // A sign-in attempt covers the screen before the restore; the boot removes the cover last.
    ASSERT_FALSE(blocker.empty());
    EXPECT_FALSE(blocker.back());
    // Without a sign-in this is false: the first change then either hides the blocker or comes
    // after the restore was asked for.
    EXPECT_EQ(c.BlockerBeforeRestore, blocker.front() && beforeRestoreAsked.front());
}

INSTANTIATE_TEST_SUITE_P(Providers, CustomStartSignInTest, ::testing::ValuesIn(SIGN_IN_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CustomStartTest, TeardownStartsVibrationSingleTouchAndKeepsTheStartFrameRate) {
    eng::Application::SetTargetFrameRate(30);
    StartGame();
    Step();
    EXPECT_EQ(CustomStart::START_FRAME_RATE, eng::Application::TargetFrameRate());
    EXPECT_TRUE(eng::Vibration::IsInitialized());
    EXPECT_FALSE(eng::Application::MultiTouchEnabled());
    Step();
    EXPECT_EQ(nullptr, world->Find("StartGate"));
}

TEST_F(CustomStartTest, SceneTeardownStartsNothing) {
    eng::GameObject* holder = eng::GameObject::Create("Holder");
    holder->AddComponent<CustomStart>()->_saves = saves;
    Step();
    // An immediate destroy counts as the scene being torn down, unlike the deferred Destroy in
    // DestroyOnCreate, so neither the restore nor vibration may start.
    eng::GameObject::DestroyImmediate(holder);
    RunSeconds(1.0);
    EXPECT_EQ(0, restored);
    EXPECT_FALSE(eng::Vibration::IsInitialized());
}

TEST_F(CustomStartTest, BootAllStartsOnlyModulesNotBootedYet) {
    late->IsBooted = true;
    CountingBoot* fresh = eng::GameObject::Create("Fresh")->AddComponent<CountingBoot>();
    fresh->DelayInMS = 300;
    CustomStart* start = eng::GameObject::Create("Start")->AddComponent<CustomStart>();
    start->_booters = {late, fresh};

    // Only IsBooted decides: late is skipped although its count is 0, and fresh is started again
    // at 0.1 s because its 300 ms are not over. At 0.6 s it is booted, so the third call starts
    // nothing but still logs CallBoot.
    start->BootAll();
    EXPECT_EQ(0, late->Boots);
    EXPECT_EQ(1, fresh->Boots);
    RunSeconds(0.1);
    start->BootAll();  // still booting: started again
    EXPECT_EQ(2, fresh->Boots);
    RunSeconds(0.5);
    ASSERT_TRUE(fresh->IsBooted);
    start->BootAll();
    EXPECT_EQ(2, fresh->Boots);
    EXPECT_EQ(0, late->Boots);
    EXPECT_EQ(3u, log.Count("CallBoot"));
}

TEST_F(CustomStartTest, EveryRestoreAfterStartUpBootsWhatIsStillNotBooted) {
    games->SignedIn = true;
    StartGame();
    RunSeconds(0.5);  // restored; the late module is still waiting for its delay
    ASSERT_EQ(1, restored);
    ASSERT_FALSE(late->IsBooted);
    saves->OnDataRestored.Raise();
    // The second start comes while the first is still waiting, so the count goes from 1 to 2.
    // After another 1.5 s the module is booted and the next raise leaves it alone.
    EXPECT_EQ(2, late->Boots);
    RunSeconds(1.5);
    saves->OnDataRestored.Raise();
    EXPECT_EQ(2, late->Boots);
    EXPECT_EQ(1, audio->Boots);
}

TEST_F(CustomStartTest, FocusLossFreezesTheGameClock) {
    games->SignedIn = true;
    StartGame();
    RunSeconds(1.0);
    ASSERT_EQ(clock, TimeManager::Instance);
    const float beforeLoss = clock->CurrentTime;
    EXPECT_GT(beforeLoss, 0.5f);

    eng::Application::SetFocus(false);
    EXPECT_EQ(0.0f, eng::Time::TimeScale());
    // Frames go on while the time scale is 0, so an unchanged clock shows that it follows scaled
    // time.
    RunSeconds(2.0);
    EXPECT_FLOAT_EQ(beforeLoss, clock->CurrentTime);

    eng::Application::SetFocus(true);
    EXPECT_EQ(1.0f, eng::Time::TimeScale());
    RunSeconds(0.5);
    EXPECT_NEAR(beforeLoss + 0.5f, clock->CurrentTime, 0.02f);
}

}  // namespace
