#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountPrefabs.h"
#include "account/flows/VelmoraIdentity.h"
#include "account/net/FormEncoding.h"
#include "account/net/VelmoraGame.h"
#include "account/ui/AccountLocalizationTable.h"
#include "account/ui/Form.h"
#include "account/ui/InputTypeFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/TimerButtonWidget.h"
#include "account/ui/VerificationCodeWidget.h"
#include "async/Async.h"
#include "core/DeploymentSettings.h"
#include "core/GameObject.h"
#include "core/Paths.h"
#include "core/Resources.h"
#include "core/SettingsStore.h"
#include "platform/FakeHttpTransport.h"
#include "services/Services.h"
#include "services/TableLocalization.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "ui/Ui.h"

namespace VelmoraID::testing {

// An engine world with the account module's prefabs, its localization tables (English), the test
// deployment, a private data folder and a scripted account service behind a fake transport.
// Start() runs the module's real start-up.
class AccountFixture : public eng::testing::EngineFixture {
  public:
    using Reply = std::function<eng::HttpResponse(const nlohmann::json& body)>;

    struct Sent {
        std::string Path;
        nlohmann::json Body;
        std::string ContentType;
    };

    void SetUp() override {
        EngineFixture::SetUp();
        eng::ui::UiScreen::Reset();
        eng::ui::UiScreen::SetSize(540.0f, 960.0f);
        events = std::make_unique<eng::ui::EventSystem>();
        transport = std::make_unique<eng::FakeHttpTransport>();
        world->AddSystem(events.get());
        world->AddSystem(transport.get());
        eng::Paths::SetDataDir(dataDir.Path());
        eng::SettingsStore::Instance().Open(dataDir.Path());
        eng::DeploymentSettings::Instance().Clear();
        ASSERT_TRUE(eng::DeploymentSettings::Instance().LoadFile(ACCOUNT_DEPLOYMENT));
        eng::DeploymentSettings::Instance().Set("account.base_url", "http://account.test");
        eng::LocalizationTable table;
        std::string error;
        ASSERT_TRUE(AccountLocalizationTable::MergeInto(table, error)) << error;
        localization = &eng::Services::SetLocalization(
            std::make_unique<eng::TableLocalization>(std::move(table), "en"));
        RegisterAccountPrefabs();
        transport->SetResponder(
            [this](const eng::HttpRequest& request) { return Answer(request); });
        VelmoraIdentity::UseTransport(transport.get());
    }

    void TearDown() override {
        eng::async::DestroyAllSuspended();
        VelmoraIdentity::Shutdown();
        world->Clear();
        eng::SettingsStore::Instance().Close();
        eng::Services::Reset();
        eng::Resources::Clear();
        eng::DeploymentSettings::Instance().Clear();
        world->RemoveSystem(transport.get());
        world->RemoveSystem(events.get());
        eng::ui::Button::OnAnyClick.Clear();
        eng::ui::UiScreen::Reset();
        EngineFixture::TearDown();
    }

    // Runs frames until the condition holds (at most `frames`); returns whether it did.
    bool RunUntil(const std::function<bool()>& condition, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) {
                return true;
            }
            Step();
        }
        return condition();
    }

    // Waits for a facade move or any other routine.
    template <class T>
    bool Await(const eng::Task<T>& task, int frames = 600) {
        return RunUntil([&] { return task.IsCompleted(); }, frames);
    }

    // The result of a completed routine (taken once).
    template <class T>
    static T ResultOf(const eng::Task<T>& task) {
        std::optional<T> out;
        [](const eng::Task<T>& done,
           std::optional<T>& slot) -> eng::Task<void> { slot = co_await done; }(task, out).Forget();
        return std::move(*out);
    }

    // The module's real start-up, with pings answered like the service does by default.
    bool Start() {
        VelmoraIdentity::AutoInitialize();
        return RunUntil([] { return VelmoraIdentity::IsInitialized(); });
    }

    // Scripts the reply for a path; without one, pings get an empty data map and every other
    // request {"result":"ok"}.
    void On(const std::string& path, Reply reply) { replies[path] = std::move(reply); }
    static eng::HttpResponse Ok(const nlohmann::json& body) {
        eng::HttpResponse response;
        response.StatusCode = 200;
        response.Body = body.dump();
        return response;
    }
    static eng::HttpResponse Refused(int code, const std::string& message) {
        eng::HttpResponse response;
        response.StatusCode = 400;
        response.Body = nlohmann::json{{"errorcode", code}, {"message", message}}.dump();
        return response;
    }

    // Every request sent to `path` (the whole path after the base address), bodies decoded.
    std::vector<Sent> SentTo(const std::string& path) const {
        std::vector<Sent> found;
        for (const auto& request : transport->Requests()) {
            Sent sent = Decode(request);
            if (sent.Path == path) {
                found.push_back(std::move(sent));
            }
        }
        return found;
    }

    static Sent Decode(const eng::HttpRequest& request) {
        Sent sent;
        const std::string base = "http://account.test";
        sent.Path = request.Url.substr(0, base.size()) == base ? request.Url.substr(base.size())
                                                               : request.Url;
        auto json = FormEncoding::Unescape(request.Body);
        sent.Body = nlohmann::json::parse(json.value_or("null"), nullptr, false);
        sent.ContentType = request.ContentType;
        return sent;
    }

    // The open window of that resource name, or null.
    template <class TWindow>
    TWindow* OpenWindow(const std::string& name) const {
        auto* object = world->Find("VelmoraCore/" + name);
        return object != nullptr && !object->IsPendingDestroy() ? object->GetComponent<TWindow>()
                                                                : nullptr;
    }
    // How many windows are open (pending destruction excluded).
    int OpenWindowCount() const {
        int count = 0;
        for (const char* name : {"WelcomeCanvas", "AuthorizationCanvas", "RegistrationCanvas",
                                 "RestorePasswordCanvas"}) {
            auto* object = world->Find(std::string("VelmoraCore/") + name);
            count += object != nullptr && !object->IsPendingDestroy() ? 1 : 0;
        }
        return count;
    }

    // Presses as a tap would and lets the handlers and replies run.
    bool Press(eng::ui::Button* button, int frames = 10) {
        if (button == nullptr || !button->Press()) {
            return false;
        }
        Step(frames);
        return true;
    }
    // Types the whole text into a field as a player would.
    static bool Type(eng::ui::InputField* field, const std::string& text) {
        return field != nullptr && field->SetTextFromAutomation(text);
    }

    eng::testing::TempDir dataDir;
    std::unique_ptr<eng::ui::EventSystem> events;
    std::unique_ptr<eng::FakeHttpTransport> transport;
    eng::ILocalization* localization = nullptr;
    std::map<std::string, Reply> replies;

  private:
    eng::HttpResponse Answer(const eng::HttpRequest& request) {
        Sent sent = Decode(request);
        if (auto it = replies.find(sent.Path); it != replies.end()) {
            return it->second(sent.Body);
        }
        if (sent.Path == "/api/v1/auth/start" || sent.Path == "/api/v1/auth/live") {
            return Ok({{"data", nlohmann::json::object()}, {"result", "ok"}, {"user", false}});
        }
        return Ok({{"result", "ok"}});
    }
};

}  // namespace VelmoraID::testing
