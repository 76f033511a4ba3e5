/*
 * Tests the end screen alone, with no switcher, so its requests for other panels are only recorded
 * and nothing acts on them. A test prepares the save data, score and picture first, then opens the
 * screen and lets it settle, because the record, the artwork and the rate-us rule are read while
 * it opens. The fixture listens to two static events, the advertisement screen state and the panel
 * requests, and puts a fake share sheet in place of the system one. Closing is checked as the
 * reverse of opening: picture freed, button handlers gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/AdvertisementEvents.h"
#include "game/shell/ShellFixture.h"
#include "platform/FakeShareSheet.h"
#include "render/RecordingRenderer2D.h"
#include "render/Texture.h"
#include "shell/panels/EndGame.h"
#include "shell/panels/RateUsScreen.h"
#include "shell/panels/UIStateMachine.h"
#include "ui/RatioFitter.h"
#include "ui/RawImage.h"
#include "ui/Text.h"

namespace {

class EndGameTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MakeRecord();
        // The current sheet is a global pointer to a member of this fixture, so TearDown sets it
        // back to null.
        eng::IShareSheet::SetCurrent(&sheet);
        screenStates = AdvertisementEvents::OnSetScreenState.Subscribe(
            [this](bool notGame) { screenStateRaises.push_back(notGame); });
        requests = UIStateMachine::OnOpenPanel.Subscribe([this](UIState state, bool isAdditional) {
            panelRequests.push_back({state, isAdditional});
        });

        panel = &MakePanel<EndGame>("End", UIState::End);
        eng::GameObject& root = panel->GetGameObject();
        // The picture sits in its own frame because the fitter sizes it to fit inside its parent.
        auto& frame = eng::ui::RectTransform::Create("Frame", &root);
        auto& picture = eng::ui::RectTransform::Create("Picture", &frame.GetGameObject());
        panel->_image = picture.GetGameObject().AddComponent<eng::ui::RawImage>();
        panel->_aspectRatioFitter = picture.GetGameObject().AddComponent<eng::ui::RatioFitter>();
        panel->_aspectRatioFitter->Mode = eng::ui::AspectMode::FitInParent;
        panel->_score = eng::ui::RectTransform::Create("Score", &root)
                            .GetGameObject()
                            .AddComponent<eng::ui::Text>();
        panel->_record = eng::ui::RectTransform::Create("Best", &root)
                             .GetGameObject()
                             .AddComponent<eng::ui::Text>();
        panel->_share = MakeButton("Share", *panel);
        panel->_retry = MakeButton("Retry", *panel);
        panel->_raiting = MakeButton("Rating", *panel);
        panel->_ourGames = MakeButton("OurGames", *panel);
        panel->_ruImage = eng::GameObject::Create("TitleRu", &root);
        panel->_enImage = eng::GameObject::Create("TitleEn", &root);
        rateUs = &MakePanel<RateUsScreen>("RateUs", UIState::RateUs);
        panel->rateUsScreen = rateUs;
        ourGames = &MakePanel<BasePanel>("OurGamesScreen", UIState::OurGames);
        panel->_screen = ourGames;
        // The {0} is filled with the record, so 4321 is shown as "Best: 4321".
        localization->Texts["en"]["best_score"] = "Best: {0}";
    }

    void TearDown() override {
        // The handlers capture this fixture and the events are static, so they are removed by
        // their ids before the fixture goes away.
        AdvertisementEvents::OnSetScreenState.Unsubscribe(screenStates);
        UIStateMachine::OnOpenPanel.Unsubscribe(requests);
        ShellFixture::TearDown();
        eng::IShareSheet::SetCurrent(nullptr);
    }

    // A one-colour picture; the tests care about its proportions and its lifetime, not about what
    // it shows.
    std::shared_ptr<eng::Texture> Picture(int width, int height) {
        return std::make_shared<eng::Texture>(
            device, eng::Bitmap(width, height, eng::Pixel{20, 120, 200, 255}));
    }

    // 1.2 seconds covers two half-second fades in a row: the end screen's own and that of the
    // rate-us panel it may open afterwards.
    void OpenAndSettle() {
        panel->Open().Forget();
        RunSeconds(1.2);
    }

    struct Request {
        UIState State;
        bool IsAdditional;
    };

    eng::RecordingRenderer2D device;
    eng::FakeShareSheet sheet;
    EndGame* panel = nullptr;
    RateUsScreen* rateUs = nullptr;
    BasePanel* ourGames = nullptr;
    std::vector<bool> screenStateRaises;
    std::vector<Request> panelRequests;
    eng::Event<bool>::SubscriptionId screenStates = 0;
    eng::Event<UIState, bool>::SubscriptionId requests = 0;
};

TEST_F(EndGameTest, ShowsScoreRecordAndPictureAtItsAspectRatio) {
    save->saveData->Record = 4321;
    // One loss keeps the rate-us rule from applying, so the last check can expect that panel to
    // stay hidden.
    save->saveData->FailCount = 1;
    panel->SetScore(1234);
    panel->SetImage(Picture(300, 600));
    // SetImage shows the texture at once but leaves the fitter off. Within two frames it is on,
    // with the ratio 300 / 600 = 0.5.
    EXPECT_FALSE(panel->_aspectRatioFitter->IsEnabled());
    EXPECT_TRUE(panel->_image->HasTexture());
    Step(2);
    EXPECT_TRUE(panel->_aspectRatioFitter->IsEnabled());
    EXPECT_FLOAT_EQ(0.5f, panel->_aspectRatioFitter->AspectRatio);

    OpenAndSettle();
    EXPECT_TRUE(panel->IsOpen);
    EXPECT_EQ("1234", panel->_score->GetText());
    EXPECT_EQ("Best: 4321", panel->_record->GetText());
    EXPECT_EQ(std::vector<bool>{true}, screenStateRaises);
    EXPECT_FALSE(Shown(*rateUs));
}

TEST_F(EndGameTest, SharesThePictureAsJpgAndLogsTheOutcome) {
    panel->SetImage(Picture(64, 32));
    OpenAndSettle();
    // The outcome is chosen before the press, since the fake sheet needs its answer ready when it
    // is shown.
    sheet.CloseWith(eng::ShareResultCode::Cancelled);
    ASSERT_TRUE(panel->_share->Press());
    ASSERT_EQ(1u, sheet.Shared().size());
    const auto& jpg = sheet.Shared()[0];
    ASSERT_GT(jpg.size(), 3u);
    // FF D8 are the first two bytes of any JPEG file, so this proves the picture was encoded and
    // not passed on as raw pixels.
    EXPECT_EQ(0xFF, jpg[0]);
    EXPECT_EQ(0xD8, jpg[1]);
    // The outcome is looked for in the log only after the frames have moved on.
    Step(2);
    EXPECT_EQ(1u, log.Count("Share Sheet was closed. Result code: Cancelled"));
}

TEST_F(EndGameTest, CloseFreesThePictureAndDropsTheButtons) {
    panel->SetImage(Picture(64, 32));
    // A weak pointer watches the texture without keeping it alive. The test holds no other
    // reference, so the texture expires as soon as the panel lets go.
    std::weak_ptr<eng::Texture> picture = panel->ImageData();
    OpenAndSettle();
    panel->Close().Forget();
    // Checked straight after Close, before any time runs: the picture is freed at the start of the
    // fade-out, not at its end.
    EXPECT_TRUE(picture.expired());
    EXPECT_FALSE(panel->_image->HasTexture());
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(*panel));
    EXPECT_EQ(0u, panel->_share->OnClick.SubscriberCount());
    EXPECT_EQ(0u, panel->_retry->OnClick.SubscriberCount());
}

TEST_F(EndGameTest, ButtonsLeadToMenuLeaderboardAndOtherGames) {
    OpenAndSettle();
    ASSERT_TRUE(panel->_retry->Press());
    ASSERT_TRUE(panel->_raiting->Press());
    ASSERT_EQ(2u, panelRequests.size());
    EXPECT_EQ(UIState::Menu, panelRequests[0].State);
    // The menu replaces the current panel, while the leaderboard is requested as additional and so
    // opens over the end screen.
    EXPECT_FALSE(panelRequests[0].IsAdditional);
    EXPECT_EQ(UIState::Raiting, panelRequests[1].State);
    EXPECT_TRUE(panelRequests[1].IsAdditional);
    // This button opens the panel held in _screen directly, so it works here without a switcher.
    ASSERT_TRUE(panel->_ourGames->Press());
    RunSeconds(0.6);
    EXPECT_TRUE(ourGames->IsOpen);
}

TEST_F(EndGameTest, AfterTheLeaderboardsTheMenuButtonClosesTheEndScreenItself) {
    OpenAndSettle();
    ASSERT_TRUE(panel->_retry->Press());  // the switcher closes it: it is the current panel
    RunSeconds(0.6);
    // Still shown, because the first press only asks for the menu and no switcher is there to
    // close the screen.
    EXPECT_TRUE(Shown(*panel));
    // After this press the switcher would close the leaderboards and not the end screen, so the
    // next press of the menu button must close the end screen itself.
    ASSERT_TRUE(panel->_raiting->Press());  // now the leaderboards are the current panel
    ASSERT_TRUE(panel->_retry->Press());
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(*panel));
}

struct ArtworkCase {
    const char* Language;
    bool Russian;
};

class EndGameArtworkTest : public EndGameTest, public ::testing::WithParamInterface<ArtworkCase> {};

// The case "ru-RU" rules out a prefix match, and "ua" shows that the other languages get the
// English artwork. Exactly one of the two titles is active in each case.
TEST_P(EndGameArtworkTest, RussianArtworkOnlyForExactlyRu) {
    localization->Language = GetParam().Language;
    OpenAndSettle();
    EXPECT_EQ(GetParam().Russian, panel->_ruImage->ActiveSelf());
    EXPECT_EQ(!GetParam().Russian, panel->_enImage->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Languages, EndGameArtworkTest,
                         ::testing::Values(ArtworkCase{"ru", true}, ArtworkCase{"en", false},
                                           ArtworkCase{"ru-RU", false}, ArtworkCase{"ua", false}));

struct RateUsCase {
    int FailCount;
    bool IsRated;
    bool Opens;
};

class EndGameRateUsTest : public EndGameTest, public ::testing::WithParamInterface<RateUsCase> {};

TEST_P(EndGameRateUsTest, EveryFifthLossUntilRated) {
    // Losses of 5, 10 and 15 open the rate-us panel while 4 and 6 do not. Once rated, 5 and 10 no
    // longer open it either.
    save->saveData->FailCount = GetParam().FailCount;
    save->saveData->IsRated = GetParam().IsRated;
    panel->Open().Forget();
    RunSeconds(0.3);
    EXPECT_FALSE(Shown(*rateUs));  // only after the end screen has faded in
    // Together with the 0.3 before it this makes 1.2 seconds: the end screen is in after about 0.5
    // and the rate-us panel after about 1.0.
    RunSeconds(0.9);
    EXPECT_EQ(GetParam().Opens, rateUs->IsOpen);
}

INSTANTIATE_TEST_SUITE_P(FailCounts, EndGameRateUsTest,
                         ::testing::Values(RateUsCase{5, false, true}, RateUsCase{10, false, true},
                                           RateUsCase{15, false, true}, RateUsCase{6, false, false},
                                           RateUsCase{4, false, false}, RateUsCase{5, true, false},
                                           RateUsCase{10, true, false}));

TEST_F(EndGameTest, OpeningAgainWhileOpenOnlyTellsTheAdsAndRechecksTheRateRule) {
    // Three losses keep the rate-us panel shut on the first opening, so only the second call can
    // be what opens it.
    save->saveData->FailCount = 3;
    OpenAndSettle();
    log.Clear();
    save->saveData->FailCount = 5;
    panel->Open().Forget();
    Step();
    EXPECT_EQ(0u, log.Count("Open End"));
    // Still one handler: subscribing again would make a single press share twice.
    EXPECT_EQ(1u, panel->_share->OnClick.SubscriberCount());
    // The ads are told on each call, so the second value comes from opening a screen that was
    // already open.
    EXPECT_EQ((std::vector<bool>{true, true}), screenStateRaises);
    RunSeconds(0.6);
    EXPECT_TRUE(rateUs->IsOpen);
}

}  // namespace
