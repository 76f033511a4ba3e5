// Every screen in every language, with and without the bottom banner, laid out and measured with
// the real fonts: a text that does not fit its place, a label shrunk below a readable size, a
// caption touching its icon, a button or text under the banner or a button over another fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FittedText.h"
#include "account/flows/UserProfile.h"
#include "account/flows/VelmoraIdentity.h"
#include "account/ui/Form.h"
#include "core/DeploymentSettings.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "merge/SessionsControl.h"
#include "persistence/LocalSave.h"
#include "draw/Renderer2D.h"
#include "input/InputEvents.h"
#include "render/RenderSystem.h"
#include "runtime/EngineRuntime.h"
#include "services/FakeAdMediation.h"
#include "services/ILocalization.h"
#include "services/Services.h"
#include "services/house/HouseAdView.h"
#include "services/house/HouseAdsSettings.h"
#include "services/house/HouseBanner.h"
#include "shell/panels/BasePanel.h"
#include "shell/panels/EndGame.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/rating/RatingScreen.h"
#include "shell/tutorial/TutorBrain.h"
#include "shell/tutorial/TutorStep.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/UiQuery.h"

namespace {

// A label may shrink to fit a longer translation, but not below this share of its size.
constexpr float READABLE = 0.7f;
// Canvas units between a caption's text and its button's icon.
constexpr float ICON_GAP = 8.0f;
// Measuring slack, canvas units.
constexpr float SLACK = 2.0f;
// The layout's height the banner's height is given in.
constexpr float REFERENCE_HEIGHT = 1920.0f;

// Whether a text holds a small letter (Latin, or Cyrillic with the Ukrainian and Kazakh ones).
bool HasSmallLetter(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t code = byte;
        std::size_t length = 1;
        if (byte >= 0xF0) {
            length = 4;
            code = byte & 0x07u;
        } else if (byte >= 0xE0) {
            length = 3;
            code = byte & 0x0Fu;
        } else if (byte >= 0xC0) {
            length = 2;
            code = byte & 0x1Fu;
        }
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        i += length;
        const bool latin = code >= U'a' && code <= U'z';
        const bool cyrillic = code >= 0x430 && code <= 0x45F;
        // Past the basic block small and capital letters alternate, the small one odd.
        const bool extended = code >= 0x460 && code <= 0x4FF && (code % 2) == 1;
        if (latin || cyrillic || extended) {
            return true;
        }
    }
    return false;
}

// The ad SDK's fake without a banner to show: the whole screen is the game's.
class NoBannerAds : public eng::FakeAdMediation {
  public:
    void LoadBanner() override {}
};

struct Layout {
    const char* Language;
    bool Banner;
};

void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.Language << (layout.Banner ? " with the banner" : "");
}

class ScreensFitTest : public ::testing::TestWithParam<Layout>,
                       protected eng::testing::GameProcess {
  protected:
    void SetUp() override {
        eng::DeploymentSettings::Instance().Clear();
        // The account windows are reachable only with an account service configured.
        ASSERT_TRUE(eng::DeploymentSettings::Instance().LoadFile(ACCOUNT_TEST_CONFIG));
        Options options;
        options.Seed = 11;
        options.Draws = true;
        // The banner stays away while a tutorial runs: with it, the player is past them.
        options.ToursTaken = GetParam().Banner;
        options.BeforeBootstrap = [] {
            if (!GetParam().Banner) {
                auto ads = std::make_unique<NoBannerAds>();
                ads->Fill = false;
                eng::Services::SetAds(std::move(ads));
            }
            eng::Services::Localization().SetCurrentLanguage(GetParam().Language);
            VelmoraID::VelmoraIdentity::AutoInitialize();
        };
        StartGame(dataDir.Path(), options);
        overlay = runtime->Render().AddOverlay([this](eng::Renderer2D& renderer) {
            if (audit) {
                audit(renderer);
            }
        });
    }

    void TearDown() override {
        runtime->Render().RemoveOverlay(overlay);
        VelmoraID::VelmoraIdentity::Shutdown();
        StopGame();
        eng::DeploymentSettings::Instance().Clear();
    }

    const char* Language() const { return GetParam().Language; }

    void Press(const std::string& path) {
        std::string coveredBy;
        EXPECT_EQ(eng::ui::UiQuery::PressResult::Pressed,
                  eng::ui::UiQuery::PressButton(path, &coveredBy))
            << path << " covered by " << coveredBy;
    }
    void Open(const std::string& path) {
        BasePanel* panel = Panel(path);
        ASSERT_NE(nullptr, panel) << path;
        panel->Open().Forget();
        ASSERT_TRUE(RunUntil([&] { return IsOpen(path); }, 2.0)) << path;
        RunSeconds(0.5);
    }
    void Close(const std::string& path) {
        Panel(path)->Close().Forget();
        ASSERT_TRUE(RunUntil([&] { return !Panel(path)->GetGameObject().ActiveSelf(); }, 2.0))
            << path;
    }

    // The canvas rows the banner covers, from the bottom edge (canvas units, y up).
    float BannerTop() {
        if (!eng::Services::HasAds()) {
            return 0.0f;
        }
        auto* canvas = World().Find("Canvas")->GetComponent<eng::ui::RectTransform>();
        return eng::Services::Ads().BannerReferenceHeight() * canvas->CanvasRect().height /
               REFERENCE_HEIGHT;
    }

    // Measures every shown text under `root` and places the buttons of the screen's own panel
    // (`buttonsPath`, the root when empty) on the next drawn frame.
    void Audit(const std::string& screen, const std::string& rootPath,
               const std::string& buttonsPath = {}) {
        eng::GameObject* root = World().Find(rootPath);
        ASSERT_NE(nullptr, root) << rootPath;
        eng::GameObject* buttonsRoot = buttonsPath.empty() ? root : World().Find(buttonsPath);
        ASSERT_NE(nullptr, buttonsRoot) << buttonsPath;
        bool done = false;
        audit = [&](eng::Renderer2D& renderer) {
            done = true;
            const float bannerTop = BannerTop();
            std::vector<eng::ui::Text*> texts;
            root->GetComponentsInChildren(texts);
            for (eng::ui::Text* text : texts) {
                Check(screen, *text, renderer);
                CheckTitleStyle(screen, *text);
                if (!text->GetText().empty()) {
                    CheckAboveBanner(screen, text->GetGameObject(), bannerTop);
                }
            }
            CheckButtons(screen, *buttonsRoot, bannerTop);
        };
        for (int i = 0; i < 3 && !done; ++i) {
            runtime->Frame();
        }
        audit = {};
        EXPECT_TRUE(done) << screen << ": nothing was drawn";
    }

    // The sign-in notice as an online provider shows it: the name step with each refusal, and
    // the line for a score not accepted.
    void AuditNameStep() {
        auto* panel = World().Find("Canvas/RatingScreen")->GetComponent<RatingScreen>();
        ASSERT_TRUE(panel != nullptr && panel->_nameStep != nullptr &&
                    panel->_nameNote != nullptr && panel->_signInLabel != nullptr &&
                    panel->_refusedNote != nullptr);
        panel->_requireObj->SetActive(true);
        panel->_nameStep->SetActive(true);
        panel->_signInLabel->Term = RatingScreen::CHOOSE_NAME_TERM;
        panel->_signInLabel->Refresh();
        panel->_refusedNote->SetText(
            LocalizedLabel::Format(LocalizedLabel::Translate("rating_not_accepted"), "1234567890"));
        panel->_refusedNote->GetGameObject().SetActive(true);
        panel->_nameNote->GetGameObject().SetActive(true);
        for (const char* term : {"rating_name_taken", "rating_name_rules", "rating_name_offline",
                                 "rating_name_failed"}) {
            panel->_nameNote->Term = term;
            panel->_nameNote->Refresh();
            Audit(std::string("leaderboards name step, ") + term, "Canvas/RatingScreen");
        }
        panel->_nameStep->SetActive(false);
        panel->_requireObj->SetActive(false);
        panel->_refusedNote->GetGameObject().SetActive(false);
        // A watched replay's line in its place: the longest name a saved one gets.
        ASSERT_TRUE(panel->_replayNote != nullptr);
        panel->_replayNote->GetGameObject().SetActive(true);
        for (const std::string& text :
             {LocalizedLabel::Format(LocalizedLabel::Translate("rating_replay_saved"),
                                     "~/.local/share/mergeglass/replays/downloaded/"
                                     "endless-daily-2027-01-04-3ae075a1e0d2f13694f404941ac31f7d"
                                     ".mgreplay"),
              LocalizedLabel::Translate("rating_replay_missing")}) {
            panel->_replayNote->SetText(text);
            Audit("leaderboards, " + text, "Canvas/RatingScreen");
        }
        panel->_replayNote->GetGameObject().SetActive(false);
        panel->_signInLabel->Term = RatingScreen::SIGN_IN_TERM;
        panel->_signInLabel->Refresh();
    }

    void Check(const std::string& screen, eng::ui::Text& text, eng::Renderer2D& renderer) {
        auto* rect = text.GetComponent<eng::ui::RectTransform>();
        if (rect == nullptr || text.GetText().empty()) {
            return;
        }
        // Measured in the text's own units: a screen fitted above the banner is drawn smaller as
        // a whole, its texts at the same share of their places.
        const eng::Vector2 place = rect->Size();
        const eng::Rect box = rect->CanvasRect();
        if (place.x <= 0.0f || place.y <= 0.0f || box.width <= 0.0f) {
            return;
        }
        const float toCanvas = box.width / place.x;
        const eng::TextStyle style = text.StyleFor(1.0f, 1.0f);
        const eng::Vector2 measured =
            renderer.MeasureText(text.GetText(), style, text.WordWrap ? place.x : 0.0f, 1.0f);
        const std::string where =
            Where(screen, text.GetGameObject()) + " \"" + text.GetText() + "\"";
        float drawn = 1.0f;
        if (auto* fitted = dynamic_cast<FittedText*>(&text)) {
            drawn = FittedText::FitFactor(measured, place, text.WordWrap);
            EXPECT_GE(drawn, READABLE) << where << " shrinks to " << drawn << " of its size";
            drawn = std::max(drawn, fitted->MinScale);
        } else {
            EXPECT_LE(measured.x, place.x + SLACK) << where << " is wider than its place";
            EXPECT_LE(measured.y, place.y + SLACK) << where << " is taller than its place";
        }
        if (eng::GameObject* parent = text.GetGameObject().Parent()) {
            eng::GameObject* icon = parent->FindChild("Icon");
            auto* iconRect = icon != nullptr && icon->ActiveInHierarchy()
                                 ? icon->GetComponent<eng::ui::RectTransform>()
                                 : nullptr;
            // Only an icon beside the text (a notice's icon may stand above it).
            const eng::Rect iconBox = iconRect != nullptr ? iconRect->CanvasRect() : eng::Rect{};
            const bool beside = iconRect != nullptr && iconBox.y < box.y + box.height &&
                                box.y < iconBox.y + iconBox.height;
            if (beside && text.Align == eng::TextAlign::Center) {
                const float width =
                    std::min(measured.x * std::min(drawn, 1.0f), place.x) * toCanvas;
                const float textLeft = box.x + (box.width - width) * 0.5f;
                EXPECT_GE(textLeft, iconBox.x + iconBox.width + ICON_GAP * toCanvas)
                    << where << " touches its icon";
            }
        }
    }

    // Every card's ribbon title, like the end screen's, in capitals: one style throughout. The
    // account windows carry the module's name as their title, written as the name is.
    void CheckTitleStyle(const std::string& screen, eng::ui::Text& text) {
        eng::GameObject* parent = text.GetGameObject().Parent();
        const bool title = parent != nullptr && parent->Name() == "Ribbon" &&
                           text.GetGameObject().Name() == "Title" &&
                           text.GetGameObject().Path().rfind("VelmoraCore/", 0) != 0;
        if (title && text.GetGameObject().ActiveInHierarchy()) {
            EXPECT_FALSE(HasSmallLetter(text.GetText()))
                << Where(screen, text.GetGameObject()) << " \"" << text.GetText()
                << "\" is not in capitals like the other titles";
        }
    }

    void CheckAboveBanner(const std::string& screen, eng::GameObject& object, float bannerTop) {
        auto* rect = object.GetComponent<eng::ui::RectTransform>();
        // Faded out is not shown (a message waiting below the screen).
        if (rect == nullptr || eng::ui::UiLayout::GroupsOf(object).Alpha <= 0.0f) {
            return;
        }
        const eng::Rect box = rect->CanvasRect();
        EXPECT_GE(box.y, bannerTop - SLACK)
            << Where(screen, object) << " reaches " << bannerTop - box.y << " into the banner";
    }

    // Every shown button clear of the banner and of every other button beside it.
    void CheckButtons(const std::string& screen, eng::GameObject& root, float bannerTop) {
        std::vector<eng::ui::Button*> buttons;
        root.GetComponentsInChildren(buttons);
        std::vector<std::pair<eng::GameObject*, eng::Rect>> placed;
        for (eng::ui::Button* button : buttons) {
            eng::GameObject& object = button->GetGameObject();
            auto* rect = object.GetComponent<eng::ui::RectTransform>();
            if (rect == nullptr || !object.ActiveInHierarchy()) {
                continue;
            }
            CheckAboveBanner(screen, object, bannerTop);
            placed.emplace_back(&object, rect->CanvasRect());
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const auto& [a, boxA] = placed[i];
                const auto& [b, boxB] = placed[j];
                if (IsWithin(*a, *b) || IsWithin(*b, *a)) {
                    continue;
                }
                const float across =
                    std::min(boxA.x + boxA.width, boxB.x + boxB.width) - std::max(boxA.x, boxB.x);
                const float along =
                    std::min(boxA.y + boxA.height, boxB.y + boxB.height) - std::max(boxA.y, boxB.y);
                EXPECT_FALSE(across > SLACK && along > SLACK)
                    << Where(screen, *a) << " overlaps " << b->Path() << " by " << across << " x "
                    << along;
            }
        }
    }

    static bool IsWithin(const eng::GameObject& inner, const eng::GameObject& outer) {
        for (const eng::GameObject* at = inner.Parent(); at != nullptr; at = at->Parent()) {
            if (at == &outer) {
                return true;
            }
        }
        return false;
    }

    std::string Where(const std::string& screen, eng::GameObject& object) const {
        return std::string(Language()) + (GetParam().Banner ? " with the banner " : " ") + screen +
               ": " + object.Path();
    }

    // The last input from this device, by a key or button that does nothing here.
    void UseDevice(eng::InputDevice device) {
        eng::InputEvents& input = runtime->Input();
        switch (device) {
            case eng::InputDevice::Touch:
                input.PushWheel({0, 0}, 0.0f);
                break;
            case eng::InputDevice::Keyboard:
                input.PushKeyDown(eng::KeyCode::Q, false);
                runtime->Frame();
                input.PushKeyUp(eng::KeyCode::Q);
                break;
            case eng::InputDevice::Pad:
                input.PushPadButton(eng::PadButton::Guide, true);
                runtime->Frame();
                input.PushPadButton(eng::PadButton::Guide, false);
                break;
        }
        runtime->Frame();
        ASSERT_EQ(device, input.LastDevice());
    }

    // Every step of every script in its own bubble, as each device's player reads it.
    void AuditTutorial() {
        eng::GameObject* root = World().Find("Canvas/Tutorial");
        ASSERT_NE(nullptr, root);
        auto* brain = root->GetComponent<TutorBrain>();
        root->SetActive(true);
        const std::pair<const char*, eng::InputDevice> devices[] = {
            {"touch", eng::InputDevice::Touch},
            {"keys", eng::InputDevice::Keyboard},
            {"pad", eng::InputDevice::Pad},
        };
        for (const auto& [deviceName, device] : devices) {
            UseDevice(device);
            for (const auto* script :
                 {&brain->_stepsMenu, &brain->_steps, &brain->_stepsArcade, &brain->_stepsBoss}) {
                for (TutorStep* step : *script) {
                    for (std::size_t i = 0; i < brain->_cats.size(); ++i) {
                        brain->_cats[i]->SetActive(false);
                        brain->_mesImg[i]->SetActive(false);
                    }
                    brain->SetStep(step).Forget();
                    Audit(std::string("tutorial ") + step->Name() + " by " + deviceName,
                          "Canvas/Tutorial");
                }
            }
        }
    }

    // Each form of an account window in turn, the others hidden.
    void AuditForms(const std::string& window) {
        eng::GameObject* root = World().Find("VelmoraCore/" + window);
        ASSERT_NE(nullptr, root) << window;
        std::vector<VelmoraID::Form*> forms;
        root->GetComponentsInChildren(forms, true);
        if (forms.empty()) {
            Audit(window, "VelmoraCore/" + window);
        }
        for (VelmoraID::Form* form : forms) {
            for (VelmoraID::Form* other : forms) {
                other->GetGameObject().SetActive(other == form);
            }
            Audit(window + "/" + form->GetGameObject().Name(), "VelmoraCore/" + window);
        }
    }

    eng::testing::TempDir dataDir;
    std::function<void(eng::Renderer2D&)> audit;
    int overlay = -1;
};

TEST_P(ScreensFitTest, EveryScreenFitsItsPlace) {
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 15.0));
    // The banner of this layout is up (or stays away) before anything is measured.
    ASSERT_TRUE(RunUntil([&] { return (BannerTop() > 0.0f) == GetParam().Banner; }, 2.0));
    // The settings panel applies the record's language when it opens.
    LocalSave::Running()->saveData->Language = Language();
    ASSERT_EQ(Language(), eng::Services::Localization().CurrentLanguage());
    if (RunUntil([&] { return IsOpen("Canvas/DailyReward"); }, 0.5)) {
        RunSeconds(0.5);
        Audit("daily reward", "Canvas/DailyReward");
        Press("Canvas/DailyReward/Card/Take");
        ASSERT_TRUE(RunUntil([&] { return !IsOpen("Canvas/DailyReward"); }, 5.0));
    }
    RunSeconds(0.5);
    Audit("menu", "Canvas", "Canvas/MainMenu");
    ASSERT_TRUE(TapThroughTutorial());

    Press("Canvas/MainMenu/Safe/Settings");
    RunSeconds(0.7);
    Audit("settings", "Canvas/Settings");
    UseDevice(eng::InputDevice::Pad);
    Audit("settings with a pad", "Canvas/Settings");
    UseDevice(eng::InputDevice::Touch);
    Press("Canvas/Settings/Card/Close");
    RunSeconds(0.7);
    Press("Canvas/MainMenu/Safe/OurGames");
    RunSeconds(0.7);
    Audit("other games", "Canvas/OurGames");
    Press("Canvas/OurGames/Card/Close");
    RunSeconds(0.7);
    Press("Canvas/MainMenu/Safe/Rating");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/RatingScreen"); }, 2.0));
    RunSeconds(0.7);
    Audit("leaderboards", "Canvas/RatingScreen");
    AuditNameStep();
    Press("Canvas/RatingScreen/Card/Close");
    RunSeconds(0.7);
    Open("Canvas/DailyReward");
    Audit("daily reward", "Canvas/DailyReward");
    Close("Canvas/DailyReward");

    Press("Canvas/MainMenu/Safe/Play");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 3.0));
    ASSERT_EQ(Language(), eng::Services::Localization().CurrentLanguage());
    Audit("game", "Canvas", "Canvas/GamePanel");
    ASSERT_TRUE(TapThroughTutorial());
    Open("Canvas/BuyPopup");
    Audit("boosters", "Canvas/BuyPopup");
    Close("Canvas/BuyPopup");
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
    // The online boards' refusal of the game's score, with the longest score a board takes.
    auto* end = static_cast<EndGame*>(Panel("Canvas/EndGame"));
    end->SetScore(1234567890);
    eng::Services::GameServices().OnScoreRefused.Raise({"Score", 1234567890, "refused"});
    ASSERT_TRUE(end->_refusedNote->GetGameObject().ActiveInHierarchy());
    Audit("end, score not accepted", "Canvas/EndGame");
    Open("Canvas/RateUs");
    Audit("rate us", "Canvas/RateUs");
    Close("Canvas/RateUs");
    Press("Canvas/EndGame/Menu");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 4.0));
    // Back from a first game, the player is offered the day's entry reward over the menu.
    if (RunUntil([&] { return IsOpen("Canvas/DailyReward"); }, 1.0)) {
        Press("Canvas/DailyReward/Card/Take");
        ASSERT_TRUE(RunUntil([&] { return !IsOpen("Canvas/DailyReward"); }, 5.0));
    }
    Press("Canvas/MainMenu/Safe/PlayArcade");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/Roadmap"); }, 4.0));
    RunSeconds(1.0);
    Audit("roadmap", "Canvas/Roadmap");
    for (const char* result : {"Canvas/WinArcade", "Canvas/FailArcade"}) {
        Open(result);
        Audit(result, result);
        Close(result);
    }

    // The house ads the game shows while no ad network is set up: each campaign as the banner,
    // as a rewarded video with the question before an early close, and as an interstitial
    // whose countdown ended (its button shows then).
    // Drawn over the game on canvases of their own, they are the same in either layout.
    for (const eng::HouseCampaign& campaign : eng::HouseAdsSettings::Load().Campaigns) {
        if (GetParam().Banner) {
            break;
        }
        ASSERT_TRUE(campaign.Showable()) << campaign.Target;
        eng::HouseBanner& banner = eng::HouseBanner::Create({campaign});
        runtime->Frame();
        Audit("house banner " + campaign.Target, "HouseBanner");
        eng::GameObject::Destroy(&banner.GetGameObject());
        eng::HouseAdView& video = eng::HouseAdView::Create(campaign, true, 15);
        runtime->Frame();
        video.RequestClose();
        ASSERT_TRUE(video.IsAsking());
        Audit("house video " + campaign.Target, "HouseAd");
        video.Close();
        runtime->Frame();
        eng::HouseAdView& interstitial = eng::HouseAdView::Create(campaign, false, 1);
        RunSeconds(1.2);
        ASSERT_TRUE(World().Find("HouseAd/Install")->ActiveInHierarchy());
        Audit("house interstitial " + campaign.Target, "HouseAd");
        interstitial.Close();
        runtime->Frame();
    }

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
    ASSERT_TRUE(RunUntil([] { return VelmoraID::VelmoraIdentity::IsInitialized(); }, 5.0));
    // Signed in under the longest nickname: the menu's button shows it and asks before signing out.
    Press("Canvas/Roadmap/Safe/Return");
    ASSERT_TRUE(
        RunUntil([&] { return IsOpen("Canvas/MainMenu") && !IsOpen("Canvas/Roadmap"); }, 4.0));
    VelmoraID::UserProfile::Authorize("hash", "Mochi_the_Great_1234", "token");
    VelmoraID::VelmoraIdentity::OnAuthStateChanged.Raise();
    RunSeconds(0.5);
    Audit("menu signed in", "Canvas/MainMenu");
    Press("Canvas/MainMenu/Safe/AccountButton");
    RunSeconds(0.3);
    Audit("sign-out question", "SignOutQuestion");
    Press("SignOutQuestion/Veil/Card/Stay");
    VelmoraID::UserProfile::LogOut();
    for (const Window& window : windows) {
        eng::Task<void> opened = window.Open();
        ASSERT_TRUE(RunUntil([&] { return opened.IsCompleted(); }, 5.0)) << window.Name;
        RunSeconds(0.5);
        AuditForms(window.Name);
    }
    // The banner stays away while a tutorial runs.
    if (!GetParam().Banner) {
        AuditTutorial();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreensFitTest,
                         ::testing::Values(Layout{"en", false}, Layout{"ru", false},
                                           Layout{"ua", false}, Layout{"kz", false},
                                           Layout{"en", true}, Layout{"ru", true},
                                           Layout{"ua", true}, Layout{"kz", true}),
                         [](const auto& info) {
                             return std::string(info.param.Language) +
                                    (info.param.Banner ? "WithBanner" : "");
                         });

}  // namespace
