#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "persistence/LocalSave.h"
#include "platform/Application.h"
#include "platform/UrlOpener.h"
#include "services/FakeCloudStore.h"
#include "services/FakeGameServices.h"
#include "services/FakeLocalization.h"
#include "services/Services.h"
#include "shell/panels/BasePanel.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"

namespace shell_testing {

// An engine world with the settings store in memory, fake game services, cloud and localization,
// a save module holding a new record, and every address the game opens recorded instead of
// launched.
class ShellFixture : public eng::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::SettingsStore::Instance().Open({});
        games = &static_cast<eng::FakeGameServices&>(
            eng::Services::SetGameServices(std::make_unique<eng::FakeGameServices>()));
        cloud = &static_cast<eng::FakeCloudStore&>(
            eng::Services::SetCloudStore(std::make_unique<eng::FakeCloudStore>()));
        localization = &static_cast<eng::FakeLocalization&>(
            eng::Services::SetLocalization(std::make_unique<eng::FakeLocalization>()));
        eng::UrlOpener::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    void TearDown() override {
        EngineFixture::TearDown();
        LocalSave::SetRunning(nullptr);
        eng::UrlOpener::SetLauncher({});
        eng::Application::Reset();
        eng::Services::Reset();
        eng::SettingsStore::Instance().Open({});
    }

    // A save module holding a new record, as the restored one.
    SaveData& MakeRecord() {
        save = eng::GameObject::Create("Saves")->AddComponent<LocalSave>();
        save->saveData = SaveData{};
        LocalSave::SetRunning(save);
        return *save->saveData;
    }

    // A panel on an inactive object, as the scene builds its panels: it wakes when first opened,
    // after its fields were set.
    template <class T>
    static T& MakePanel(std::string_view name, UIState state, eng::GameObject* parent = nullptr) {
        eng::ui::RectTransform& rect = eng::ui::RectTransform::Create(name, parent);
        rect.GetGameObject().SetActive(false);
        T* panel = rect.GetGameObject().AddComponent<T>();
        panel->State = state;
        panel->Rect = &rect;
        return *panel;
    }

    static eng::ui::Button* MakeButton(std::string_view name, eng::Component& parent) {
        return eng::ui::RectTransform::Create(name, &parent.GetGameObject())
            .GetGameObject()
            .AddComponent<eng::ui::Button>();
    }

    static bool Shown(const BasePanel& panel) { return panel.GetGameObject().ActiveSelf(); }

    eng::LogCapture log;
    eng::FakeGameServices* games = nullptr;
    eng::FakeCloudStore* cloud = nullptr;
    eng::FakeLocalization* localization = nullptr;
    LocalSave* save = nullptr;
    std::vector<std::string> opened;
};

}  // namespace shell_testing
