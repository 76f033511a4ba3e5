#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "persistence/LocalSave.h"
#include "services/FakeCloudStore.h"
#include "services/FakeGameServices.h"
#include "services/Services.h"
#include "support/EngineFixture.h"

namespace persistence_testing {

// A save module on a fresh object, the settings store in memory, and fake cloud and game
// services; records what the module raised towards the blocker and the ad service.
class PersistenceFixture : public eng::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::SettingsStore::Instance().Open({});
        cloud = &static_cast<eng::FakeCloudStore&>(
            eng::Services::SetCloudStore(std::make_unique<eng::FakeCloudStore>()));
        games = &static_cast<eng::FakeGameServices&>(
            eng::Services::SetGameServices(std::make_unique<eng::FakeGameServices>()));
        blockerSubscription = LocalSave::OnSetBlockerState.Subscribe(
            [this](bool shown) { blocker.push_back(shown); });
        timerSubscription =
            LocalSave::OnStartInterstitialTimer.Subscribe([this] { ++timerStarts; });
        save = eng::GameObject::Create("Saves")->AddComponent<LocalSave>();
        save->OnDataRestored.Subscribe([this] { ++restored; });
    }

    void TearDown() override {
        LocalSave::OnSetBlockerState.Unsubscribe(blockerSubscription);
        LocalSave::OnStartInterstitialTimer.Unsubscribe(timerSubscription);
        EngineFixture::TearDown();
        eng::Services::Reset();
        eng::SettingsStore::Instance().Open({});
    }

    eng::SettingsStore& Store() { return eng::SettingsStore::Instance(); }

    // Boots the module and restores the record, running frames until it is announced (or the
    // time is up).
    void BootAndRestore(double maxSeconds = 3.0) {
        save->Boot().Forget();
        save->RestoreData();
        for (double t = 0; t < maxSeconds && restored == 0; t += FRAME) {
            Step();
        }
    }

    // Every stored setting whose key starts with the prefix, as key → text.
    std::vector<std::pair<std::string, std::string>> KeysStartingWith(const std::string& prefix) {
        std::vector<std::pair<std::string, std::string>> found;
        eng::Json all = eng::json::Parse(Store().ToJson()).value_or(eng::Json::object());
        for (const auto& [key, value] : all.items()) {
            if (key.rfind(prefix, 0) == 0 && value.is_string()) {
                found.emplace_back(key, value.get<std::string>());
            }
        }
        return found;
    }

    static std::string RecordText(int level, int record, int coins) {
        SaveData data;
        data.CurrentLevel = level;
        data.Record = record;
        data.Coins = coins;
        return eng::json::Dump(data.ToJson());
    }

    eng::LogCapture log;
    eng::FakeCloudStore* cloud = nullptr;
    eng::FakeGameServices* games = nullptr;
    LocalSave* save = nullptr;
    std::vector<bool> blocker;
    int timerStarts = 0;
    int restored = 0;
    eng::Event<bool>::SubscriptionId blockerSubscription = 0;
    eng::Event<>::SubscriptionId timerSubscription = 0;
};

}  // namespace persistence_testing
