// Draws every account window and form headless (SDL's offscreen driver) into PNG files, to look
// at the layout in each language:  account_window_preview OUTDIR [en|ru|ua|kz]
// Not a test: it asserts nothing and is not registered with CTest.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "account/AccountPrefabs.h"
#include "account/flows/Context.h"
#include "account/ui/AccountLocalizationTable.h"
#include "account/ui/AuthorizationWindow.h"
#include "account/ui/Form.h"
#include "account/ui/InputTypeFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/RegistrationWindow.h"
#include "account/ui/RestoreWindow.h"
#include "account/ui/TimerButtonWidget.h"
#include "account/ui/VelmoraIdentityCanvas.h"
#include "account/ui/VelmoraLocalization.h"
#include "account/ui/VerificationCodeWidget.h"
#include "async/Scheduler.h"
#include "core/DeploymentSettings.h"
#include "core/GameObject.h"
#include "core/Resources.h"
#include "core/Time.h"
#include "core/World.h"
#include "render/Display.h"
#include "render/ImageCodec.h"
#include "render/SpriteLibrary.h"
#include "services/Services.h"
#include "services/TableLocalization.h"
#include "ui/Ui.h"

namespace {

using namespace VelmoraID;

// One picture to draw. Name becomes part of the file name, and where Prefab is empty it also
// selects the branch in main that fills the screen, so renaming such a shot means changing that
// branch too. A null Prepare leaves the window as instantiated.
struct Shot {
    std::string Name;
    std::string Prefab;
    std::function<void(eng::GameObject&)> Prepare;
};

// Activates the form with the given name and deactivates its sibling forms. Children of the card
// without a Form component keep their state. A name that matches no form hides all of them, and
// the window must have a SafeArea/Card child because the result of the lookup is used directly.
void ShowOnly(eng::GameObject& window, const std::string& form) {
    auto* card = window.FindChild("SafeArea/Card");
    for (std::size_t i = 0; i < card->ChildCount(); ++i) {
        auto* child = card->Child(i);
        if (child->GetComponent<Form>() != nullptr) {
            child->SetActive(child->Name() == form);
        }
    }
}

}  // namespace

// Returns 2 when the output directory is missing from the arguments, 1 when no display can be
// created and 0 after the loop. The set-up before the loop is shared by the shots, while the world
// is rebuilt for each one.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: account_window_preview OUTDIR [language]\n");
        return 2;
    }
    const std::string out = argv[1];
    // The language selects the texts and also starts each file name, so runs in several languages
    // can share one directory.
    const std::string language = argc > 2 ? argv[2] : "en";

    eng::DisplayDef def;
    def.Mode = eng::DisplayMode::Offscreen;
    def.Renderer = eng::RendererKind::Software;
    def.VSync = false;
    auto display = eng::Display::Create(def);
    if (!display) {
        return 1;
    }
    auto& renderer = display->Renderer();
    // Declared after the display, so it is destroyed before the renderer it was built on. The
    // manifest is loaded here because the loop looks up the background sprite by name.
    eng::SpriteLibrary sprites(renderer);
    sprites.LoadManifest();
    eng::ui::UiScreen::SetSize(540.0f, 960.0f);

    eng::LocalizationTable table;
    std::string error;
    AccountLocalizationTable::MergeInto(table, error);
    // Installed before the loop because the Prepare functions ask for translations as they run.
    // The table has to be merged first, as it is handed over here.
    eng::Services::SetLocalization(std::make_unique<eng::TableLocalization>(table, language));
    RegisterAccountPrefabs();
    // The text for problem-email-delivery includes this address, so it is set before a shot
    // requests that text.
    eng::DeploymentSettings::Instance().Set("account.support_email", "help@example.invalid");

    const std::vector<Shot> shots = {
        {"welcome", "WelcomeCanvas", nullptr},
        {"signin", "AuthorizationCanvas",
         [](eng::GameObject& w) {
             // Both texts break their rules: the address has no dot after the at sign, and the
             // password has three characters and no digit.
             auto* window = w.GetComponent<AuthorizationWindow>();
             window->EmailInputFieldWidget()->InputField()->SetText("player@example");
             window->PasswordInputFieldWidget()->InputField()->SetText("abc");
         }},
        {"signin-waiting", "AuthorizationCanvas",
         [](eng::GameObject& w) {
             // These texts satisfy the rules, so the picture shows waiting without field errors.
             // The button's wait state and the form's disabled controls are two separate switches.
             auto* window = w.GetComponent<AuthorizationWindow>();
             window->EmailInputFieldWidget()->InputField()->SetText("player_one");
             window->PasswordInputFieldWidget()->InputField()->SetText("secret12");
             window->LoginButtonWidget()->EnableWaitState();
             window->AuthorizationForm()->DisableInteractable();
         }},
        {"signin-done", "AuthorizationCanvas",
         [](eng::GameObject& w) { ShowOnly(w, "AuthorizationCompleteForm"); }},
        {"registration", "RegistrationCanvas",
         [](eng::GameObject& w) {
             auto* window = w.GetComponent<RegistrationWindow>();
             // Validating a field that was never edited brings up the message for an empty field,
             // while the nickname "ab" is one character short of the minimum of three.
             window->EmailInputFieldWidget()->Validate();
             window->NicknameInputFieldWidget()->InputField()->SetText("ab");
         }},
        {"registration-passwords", "RegistrationCanvas",
         [](eng::GameObject& w) { ShowOnly(w, "PasswordsForm"); }},
        {"registration-code", "RegistrationCanvas",
         [](eng::GameObject& w) {
             ShowOnly(w, "VerificationCodeForm");
             auto* window = w.GetComponent<RegistrationWindow>();
             window->VerificationCodeWidget()->VerificationCodeInputField()->SetText("123");
             // The prefix is set before the start because the countdown label is made of the
             // prefix and the seconds left.
             window->TimerButtonWidget()->SetPrefix(
                 VelmoraLocalization::GetTranslation("resend-code-via"));
             window->TimerButtonWidget()->StartTimer(120);
         }},
        {"registration-code-limit", "RegistrationCanvas",
         [](eng::GameObject& w) {
             ShowOnly(w, "VerificationCodeForm");
             auto* window = w.GetComponent<RegistrationWindow>();
             window->VerificationCodeWidget()->VerificationCodeInputField()->SetText("12345");
             window->VerificationCodeError()->SetText(
                 VelmoraLocalization::GetTranslation("incorrect-verification-code"));
             // No countdown is started in this shot, so the button text applies at once. During a
             // countdown it would wait for the end.
             window->TimerButtonWidget()->SetTextButton(
                 VelmoraLocalization::GetTranslation("problem-email-delivery"));
         }},
        {"registration-done", "RegistrationCanvas",
         [](eng::GameObject& w) { ShowOnly(w, "RegistrationCompletedForm"); }},
        {"restore", "RestorePasswordCanvas", nullptr},
        {"restore-passwords", "RestorePasswordCanvas",
         [](eng::GameObject& w) { ShowOnly(w, "PasswordsForm"); }},
        {"restore-done", "RestorePasswordCanvas",
         [](eng::GameObject& w) { ShowOnly(w, "RestoreCompleteForm"); }},
        {"technical-work", "", nullptr},
        {"loading", "", nullptr},
        {"account-button", "", nullptr},
    };

    // A new world and scheduler for each shot keep objects and pending work of one picture out of
    // the next.
    for (const auto& shot : shots) {
        eng::World world;
        eng::Scheduler scheduler;
        world.AddSystem(&scheduler);
        // The game's screen behind the module's canvas.
        auto& game = eng::ui::RectTransform::Create("Game", nullptr).GetGameObject();
        game.AddComponent<eng::ui::Canvas>();
        auto* background = game.AddComponent<eng::ui::Image>();
        background->SetSprite(eng::SpriteLibrary::Find("bg_menu"));
        auto* root = eng::Resources::Instantiate("VelmoraCore");
        auto* canvas = root->GetComponent<VelmoraIdentityCanvas>();
        // Windows are created under the module's root object. Shots without a prefab use the
        // canvas itself or, for the account button, the game's own object.
        if (!shot.Prefab.empty()) {
            auto* window = eng::Resources::Instantiate(shot.Prefab, root);
            if (shot.Prepare) {
                shot.Prepare(*window);
            }
        } else if (shot.Name == "technical-work") {
            canvas->ShowTechnicalWork(VelmoraLocalization::GetTranslation("technical-work-wait") +
                                      "\n 24.12.2026 18:00:00");
        } else if (shot.Name == "loading") {
            canvas->ShowLoadingProcessManual();
        } else if (shot.Name == "account-button") {
            auto* button = eng::Resources::Instantiate(ACCOUNT_BUTTON, &game);
            (void)button;
        }
        // Three frames advance the world by 0.05 seconds, so a countdown of 120 has barely begun
        // when it is drawn. Layouts are refreshed afterwards, to take in what the frames changed.
        world.RunFrames(3, 1.0 / 60.0);
        eng::ui::Canvas::RefreshAllLayouts();
        renderer.BeginFrame(eng::Color::Black());
        eng::ui::Canvas::DrawAll(renderer);
        // The pixels are read before Present, since a back buffer need not keep its content once
        // it has been presented.
        auto pixels = renderer.ReadPixels();
        renderer.Present();
        // When no pixels come back the shot is left out and the loop carries on.
        if (pixels) {
            eng::ImageCodec::SavePng(*pixels, out + "/" + language + "-" + shot.Name + ".png");
        }
        // The objects go first, while the scheduler is still registered. It is then removed by
        // hand because it was declared after the world and is destroyed before it, which would
        // leave the world with a dangling pointer.
        world.Clear();
        world.RemoveSystem(&scheduler);
    }
    eng::Services::Reset();
    return 0;
}
