// Every screen in every language, laid out and measured with the real fonts: a text that does
// not fit its place, a label shrunk below a readable size or a caption touching its icon fails.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FittedText.h"
#include "GameScenes.h"
#include "account/flows/VelmoraIdentity.h"
#include "account/ui/Form.h"
#include "boot/TimeManager.h"
#include "core/DeploymentSettings.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "merge/SessionsControl.h"
#include "persistence/LocalSave.h"
#include "platform/Application.h"
#include "platform/FakeShareSheet.h"
#include "platform/UrlOpener.h"
#include "draw/Renderer2D.h"
#include "render/RenderSystem.h"
#include "runtime/EngineRuntime.h"
#include "services/ILocalization.h"
#include "services/Services.h"
#include "shell/panels/BasePanel.h"
#include "shell/startup/AppBootstrap.h"
#include "shell/startup/AppCore.h"
#include "support/ReturningPlayer.h"
#include "support/TempDir.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiQuery.h"

namespace {

// A label may shrink to fit a longer translation, but not below this share of its size.
constexpr float READABLE = 0.7f;
// Canvas units between a caption's text and its button's icon.
constexpr float ICON_GAP = 8.0f;
// Measuring slack, canvas units.
constexpr float SLACK = 2.0f;

// Plays the whole game headless, once per language code given as the parameter. Text can be
// measured only with a renderer at hand, so the fixture registers one overlay for the whole test,
// and Audit lends it a callback for the next drawn frame.
class ScreensFitTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // Several languages can run in one process, so process-wide state is cleared before the
        // runtime exists and again in TearDown.
        AppCore::ResetProcessState();
        eng::DeploymentSettings::Instance().Clear();
        // The account windows are reachable only with an account service configured.
        ASSERT_TRUE(eng::DeploymentSettings::Instance().LoadFile(ACCOUNT_TEST_CONFIG));
        eng::RuntimeOptions options;
        options.Headless = true;
        options.VirtualTime = true;
        options.Seed = 11;
        options.DataDir = dataDir.Path();
        options.LogToStderr = false;
        runtime = std::make_unique<eng::EngineRuntime>(options);
        // The current share sheet is a process-wide pointer to a member of this fixture, so
        // TearDown has to clear it before the fixture goes.
        eng::IShareSheet::SetCurrent(&sheet);
        eng::UrlOpener::SetLauncher([](const std::string&) { return true; });
        eng::testing::PrepareReturningPlayer();
        GameScenes::Register(runtime->GetWorld());
        eng::Services::Localization().SetCurrentLanguage(GetParam());
        VelmoraID::VelmoraIdentity::AutoInitialize();
        runtime->GetWorld().LoadSceneImmediate(GameScenes::BOOTSTRAP);
        // Does nothing while audit is empty, so ordinary frames cost no measuring. The lambda
        // holds this fixture's pointer and must be removed before the fixture ends.
        overlay = runtime->Render().AddOverlay([this](eng::Renderer2D& renderer) {
            if (audit) {
                audit(renderer);
            }
        });
    }

    void TearDown() override {
        // The overlay is removed through the runtime, so this has to come before runtime.reset().
        runtime->Render().RemoveOverlay(overlay);
        VelmoraID::VelmoraIdentity::Shutdown();
        runtime.reset();
        eng::IShareSheet::SetCurrent(nullptr);
        eng::UrlOpener::SetLauncher({});
        eng::Services::Reset();
        eng::Application::Reset();
        eng::DeploymentSettings::Instance().Clear();
        AppCore::ResetProcessState();
        AppBootstrap::OnAppLoaded.Clear();
        TimeManager::Instance = nullptr;
    }

    eng::World& World() { return runtime->GetWorld(); }

    // Counts sixty frames to a second, so 0.5 seconds is at most 30 frames. The condition is
    // tested before each frame and once more after the last, so a change made by the final frame
    // still counts.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) {
                return true;
            }
            runtime->Frame();
        }
        return done();
    }
    void RunSeconds(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // A missing object or one without a panel counts as closed, so this can be polled while the
    // scene is still loading.
    bool IsOpen(const std::string& path) {
        eng::GameObject* object = World().Find(path);
        BasePanel* panel = object != nullptr ? object->GetComponent<BasePanel>() : nullptr;
        return panel != nullptr && panel->IsOpen;
    }
    // A failed press is reported with its path but does not stop the test; the waits and audits
    // that follow still run.
    void Press(const std::string& path) {
        EXPECT_EQ(eng::ui::UiQuery::PressResult::Pressed, eng::ui::UiQuery::PressButton(path))
            << path;
    }

    // Measures every shown text under `root` on the next drawn frame.
    void Audit(const std::string& screen, const std::string& rootPath) {
        eng::GameObject* root = World().Find(rootPath);
        ASSERT_NE(nullptr, root) << rootPath;
        bool done = false;
        // The callback refers to locals of this call by reference, so it is valid only until Audit
        // returns and is emptied below.
        audit = [&](eng::Renderer2D& renderer) {
            done = true;
            std::vector<eng::ui::Text*> texts;
            root->GetComponentsInChildren(texts);
            for (eng::ui::Text* text : texts) {
                Check(screen, *text, renderer);
            }
        };
        // A frame need not draw, so up to three are tried. Without the check on done, a screen
        // that was never drawn would pass with nothing measured.
        for (int i = 0; i < 3 && !done; ++i) {
            runtime->Frame();
        }
        audit = {};
        EXPECT_TRUE(done) << screen << ": nothing was drawn";
    }

    void Check(const std::string& screen, eng::ui::Text& text, eng::Renderer2D& renderer) {
        auto* rect = text.GetComponent<eng::ui::RectTransform>();
        // Empty texts and boxes without an area have nothing to fit and are passed over.
        if (rect == nullptr || text.GetText().empty()) {
            return;
        }
        const eng::Rect box = rect->CanvasRect();
        if (box.width <= 0.0f || box.height <= 0.0f) {
            return;
        }
        // Style and measurement both use scale 1, which keeps the result in the canvas units of
        // the box. A text that does not wrap is measured with width 0, that is without a limit, so
        // an overlong line shows up in measured.x.
        const eng::TextStyle style = text.StyleFor(1.0f, 1.0f);
        const eng::Vector2 measured =
            renderer.MeasureText(text.GetText(), style, text.WordWrap ? box.width : 0.0f, 1.0f);
        const std::string where = std::string(GetParam()) + " " + screen + ": " +
                                  text.GetGameObject().Path() + " \"" + text.GetText() + "\"";
        float drawn = 1.0f;
        // A FittedText may shrink, so it is judged by its factor: 0.65 fails against READABLE,
        // 0.75 passes. Any other text is drawn at full size and has to fit the box within SLACK.
        if (auto* fitted = dynamic_cast<FittedText*>(&text)) {
            drawn = FittedText::FitFactor(measured, {box.width, box.height}, text.WordWrap);
            EXPECT_GE(drawn, READABLE) << where << " shrinks to " << drawn << " of its size";
            // The label's own lower limit counts for the icon check: a factor of 0.5 with a
            // MinScale of 0.6 is taken as 0.6.
            drawn = std::max(drawn, fitted->MinScale);
        } else {
            EXPECT_LE(measured.x, box.width + SLACK) << where << " is wider than its place";
            EXPECT_LE(measured.y, box.height + SLACK) << where << " is taller than its place";
        }
        if (eng::GameObject* parent = text.GetGameObject().Parent()) {
            // Only a visible child named Icon under the text's own parent is compared.
            eng::GameObject* icon = parent->FindChild("Icon");
            auto* iconRect = icon != nullptr && icon->ActiveInHierarchy()
                                 ? icon->GetComponent<eng::ui::RectTransform>()
                                 : nullptr;
            if (iconRect != nullptr && text.Align == eng::TextAlign::Center) {
                // The left edge of a centred text follows from its drawn width, which is never
                // taken as wider than the box. With a box at x 100, 300 wide, and a text 240 wide,
                // the text starts at 130. An icon ending at 120 leaves 10 units and passes; one
                // ending at 125 leaves 5 and fails.
                const float width = std::min(measured.x * std::min(drawn, 1.0f), box.width);
                const float textLeft = box.x + (box.width - width) * 0.5f;
                const eng::Rect iconBox = iconRect->CanvasRect();
                EXPECT_GE(textLeft, iconBox.x + iconBox.width + ICON_GAP)
                    << where << " touches its icon";
            }
        }
    }

    // Each form of an account window in turn, the others hidden.
    void AuditForms(const std::string& window) {
        eng::GameObject* root = World().Find("VelmoraCore/" + window);
        ASSERT_NE(nullptr, root) << window;
        std::vector<VelmoraID::Form*> forms;
        // The flag asks for hidden forms too, since a window may open with only one of them
        // active.
        root->GetComponentsInChildren(forms, true);
        // A window without forms is measured once as a whole, and the loop below then has nothing
        // to do.
        if (forms.empty()) {
            Audit(window, "VelmoraCore/" + window);
        }
        for (VelmoraID::Form* form : forms) {
            for (VelmoraID::Form* other : forms) {
                other->GetGameObject().SetActive(other == form);
            }
            // The audit starts at the window, so texts outside the forms are measured along with
            // each form.
            Audit(window + "/" + form->GetGameObject().Name(), "VelmoraCore/" + window);
        }
    }

    eng::testing::TempDir dataDir;
    eng::FakeShareSheet sheet;
    std::unique_ptr<eng::EngineRuntime> runtime;
    std::function<void(eng::Renderer2D&)> audit;
    int overlay = -1;
};

// Walks one path through the game, waiting after each press for the panel to open or settle, since
// a panel still moving could be measured in the wrong place.
TEST_P(ScreensFitTest, EveryTextFitsItsPlace) {
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 15.0));
    // The settings panel applies the record's language when it opens.
    LocalSave::instance->saveData->Language = GetParam();
    // Guards the whole run: if startup had switched the language, the audits below would measure
    // the wrong translation. It is asserted again after the settings panel has been opened.
    ASSERT_EQ(GetParam(), eng::Services::Localization().CurrentLanguage());
    RunSeconds(0.5);
    Audit("menu", "Canvas");

    Press("Canvas/MainMenu/Safe/Settings");
    RunSeconds(0.7);
    Audit("settings", "Canvas/Settings");
    Press("Canvas/Settings/Card/Close");
    RunSeconds(0.7);
    Press("Canvas/MainMenu/Safe/OurGames");
    RunSeconds(0.7);
    Audit("other games", "Canvas/OurGames");
    Press("Canvas/OurGames/Card/Close");
    RunSeconds(0.7);

    Press("Canvas/MainMenu/Safe/Play");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 3.0));
    ASSERT_EQ(GetParam(), eng::Services::Localization().CurrentLanguage());
    Audit("game", "Canvas");
    // Raises the game over directly, so no real game has to be played to its end.
    SessionsControl::OnGameOver.Raise(GameType::Default);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/SecondChance"); }, 2.0));
    Audit("second chance", "Canvas/SecondChance");
    Press("Canvas/SecondChance/Card/GiveUp");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/EndGame"); }, 4.0));
    RunSeconds(0.5);
    Audit("end", "Canvas/EndGame");
    Press("Canvas/EndGame/Share");
    RunSeconds(0.3);
    Audit("end after sharing", "Canvas/EndGame");

    struct Window {
        eng::Task<void> (*Open)();
        const char* Name;
    };
    const Window windows[] = {
        {&VelmoraID::VelmoraIdentity::Welcome, "WelcomeCanvas"},
        {&VelmoraID::VelmoraIdentity::Authorization, "AuthorizationCanvas"},
        {&VelmoraID::VelmoraIdentity::Registration, "RegistrationCanvas"},
        {&VelmoraID::VelmoraIdentity::RestorePassword, "RestorePasswordCanvas"},
    };
    // SetUp only started the account service; its windows are opened once it reports itself ready.
    ASSERT_TRUE(RunUntil([] { return VelmoraID::VelmoraIdentity::IsInitialized(); }, 5.0));
    for (const Window& window : windows) {
        // The task is held in a local while frames run, because the window opens over several
        // frames and the test polls it instead of awaiting it.
        eng::Task<void> opened = window.Open();
        ASSERT_TRUE(RunUntil([&] { return opened.IsCompleted(); }, 5.0)) << window.Name;
        RunSeconds(0.5);
        AuditForms(window.Name);
    }
}

// The language code becomes the last part of the test's name, as in
// Languages/ScreensFitTest.EveryTextFitsItsPlace/ru, so a failing language can be run alone.
INSTANTIATE_TEST_SUITE_P(Languages, ScreensFitTest, ::testing::Values("en", "ru", "ua", "kz"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
