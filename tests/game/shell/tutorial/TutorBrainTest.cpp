/*
 * Plays tutorial scripts step by step and checks the texts, the fade, the saved flags and the
 * running state that is announced. The fixture builds the tutorial object by hand. Each test fills
 * one of the step lists, starts the matching script, and moves it on with Tap for the button or
 * Drop for the game's event. Settle has to come before input that should count, because a new step
 * ignores input during its guard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AdvertisementEvents.h"
#include "game/shell/ShellFixture.h"
#include "input/InputEvents.h"
#include "shell/tutorial/TutorBrain.h"
#include "shell/tutorial/TutorStep.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

namespace {

class TutorBrainTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        record = &MakeRecord();
        games->SignedIn = true;
        localization->Texts["en"]["hello"] = "Hello there";
        localization->Texts["en"]["drop"] = "Drop two spheres";
        // The event is static and the handler holds this fixture, so the id is kept and given back
        // in TearDown.
        states = AdvertisementEvents::OnTutorState.Subscribe(
            [this](bool running) { tutorStates.push_back(running); });

        auto& rect = eng::ui::RectTransform::Create("Tutorial", nullptr);
        root = &rect.GetGameObject();
        // The object stays inactive while its fields are filled, so that the brain does not wake
        // before its parts are in place.
        root->SetActive(false);
        brain = root->AddComponent<TutorBrain>();
        brain->canv = root->AddComponent<eng::ui::CanvasGroup>();
        brain->_dark = eng::GameObject::Create("Dark", root);
        brain->_interactive = &eng::ui::RectTransform::Create("Frame", root);
        brain->_messeges = {eng::ui::RectTransform::Create("Text", root)
                                .GetGameObject()
                                .AddComponent<eng::ui::Text>()};
        brain->_nextBtn = MakeButton("Next", *brain);
        // Two of each, so that a test can tell the chosen cat and bubble from the one left hidden.
        for (int i = 0; i < 2; ++i) {
            brain->_cats.push_back(eng::GameObject::Create("Cat" + std::to_string(i), root));
            brain->_mesImg.push_back(eng::GameObject::Create("Bubble" + std::to_string(i), root));
        }
        zone = &eng::ui::RectTransform::Create("Zone", root);
        // Its size and position are plain numbers around the parent's centre, which the frame is
        // later expected to copy exactly.
        zone->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        zone->SetAnchoredPosition({0.0f, 560.0f});
        zone->SetSizeDelta({1000.0f, 300.0f});
    }

    void TearDown() override {
        AdvertisementEvents::OnTutorState.Unsubscribe(states);
        ShellFixture::TearDown();
    }

    // Builds a step under the tutorial object. The name hides the base fixture's Step, which runs
    // frames, so the using-declaration below brings that one back as an overload.
    TutorStep* Step(const char* term, TutorType type, int count, int cat, bool withZone) {
        auto* step = eng::GameObject::Create(term, root)->AddComponent<TutorStep>();
        step->_name = term;
        step->_type = type;
        step->_interactiveCount = count;
        step->_catType = cat;
        step->_zone = withZone ? zone : nullptr;
        return step;
    }

    // Past the step's guard.
    void Settle() { RunSeconds(1.6); }
    // The press has to succeed even inside the guard: it is the brain that ignores it, not the
    // button that refuses it. The frame afterwards lets the brain react.
    void Tap() {
        ASSERT_TRUE(brain->_nextBtn->Press());
        Step(1);
    }
    // A step in its guard has no handler on the event, so a drop without subscribers is simply
    // lost.
    static void Drop() {
        if (TutorBrain::OnNextStep.HasSubscribers()) {
            TutorBrain::OnNextStep.Raise();
        }
    }
    using eng::testing::EngineFixture::Step;

    SaveData* record = nullptr;
    eng::GameObject* root = nullptr;
    TutorBrain* brain = nullptr;
    eng::ui::RectTransform* zone = nullptr;
    eng::Event<bool>::SubscriptionId states = 0;
    std::vector<bool> tutorStates;
};

TEST_F(TutorBrainTest, TheMenuScriptRunsOnceAndSetsItsFlagAtTheStart) {
    brain->_stepsMenu = {Step("hello", TutorType::TextOnly, 1, 1, false)};
    brain->MenuTutor();
    // The flag is set before any step is finished, so a script broken off halfway would not start
    // again.
    EXPECT_TRUE(record->MenuTutorCompleted);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(std::vector<bool>{true}, tutorStates);
    RunSeconds(0.6);
    EXPECT_EQ("Hello there", brain->_messeges[0]->GetText());
    EXPECT_TRUE(brain->_cats[1]->ActiveSelf());
    EXPECT_TRUE(brain->_mesImg[1]->ActiveSelf());
    EXPECT_FALSE(brain->_cats[0]->ActiveSelf());
    EXPECT_FLOAT_EQ(1.0f, brain->canv->Alpha());
    Settle();
    Tap();
    EXPECT_FALSE(root->ActiveSelf());
    // The flag is already set, so the second call shows nothing and announces nothing: the list
    // keeps its one pair of true and false.
    brain->MenuTutor();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ((std::vector<bool>{true, false}), tutorStates);
}

TEST_F(TutorBrainTest, ATextStepOfTwoNeedsTwoTapsAfterItsGuard) {
    brain->_steps = {Step("hello", TutorType::TextOnly, 2, 0, false),
                     Step("drop", TutorType::TextOnly, 1, 0, false)};
    brain->DefaultTutor();
    RunSeconds(1.0);
    Tap();  // inside the guard: nothing
    Drop();
    EXPECT_EQ(0, brain->CurrentStepID);
    Settle();
    // The first tap that counts. Had the one inside the guard counted too, this would be the
    // second of two and the step would already be 1.
    Tap();
    EXPECT_EQ(0, brain->CurrentStepID);
    Tap();
    EXPECT_EQ(1, brain->CurrentStepID);
    EXPECT_EQ("Drop two spheres", brain->_messeges[0]->GetText());
}

TEST_F(TutorBrainTest, AnInteractiveZoneStepFadesOutOnATapAndAdvancesOnTheSecondDrop) {
    // With a zone, the tap only clears the view; the count of two is met by drops in the game.
    brain->_steps = {Step("drop", TutorType::Interactive, 2, 0, true),
                     Step("hello", TutorType::TextOnly, 1, 1, false)};
    brain->DefaultTutor();
    Settle();
    EXPECT_TRUE(brain->_interactive->GetGameObject().ActiveSelf());
    EXPECT_FALSE(brain->_dark->ActiveSelf());
    EXPECT_EQ(eng::Vector2(0.0f, 560.0f), brain->_interactive->AnchoredPosition());
    EXPECT_EQ(eng::Vector2(1000.0f, 300.0f), brain->_interactive->SizeDelta());
    Tap();
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(0.0f, brain->canv->Alpha());
    // A group faded to nothing must also let input through, or it would block the game the player
    // is asked to play.
    EXPECT_FALSE(brain->canv->BlocksRaycasts);
    EXPECT_FALSE(brain->canv->Interactable);
    EXPECT_EQ(0, brain->CurrentStepID);
    Drop();
    EXPECT_EQ(0, brain->CurrentStepID);
    Drop();
    EXPECT_EQ(1, brain->CurrentStepID);
    // The next step has to undo the fade and bring back the blocking, the dimmer and the hidden
    // frame.
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(1.0f, brain->canv->Alpha());
    EXPECT_TRUE(brain->canv->BlocksRaycasts);
    EXPECT_TRUE(brain->_dark->ActiveSelf());
    EXPECT_FALSE(brain->_interactive->GetGameObject().ActiveSelf());
    Drop();  // inside the new step's guard: no handler
    EXPECT_EQ(1, brain->CurrentStepID);
}

TEST_F(TutorBrainTest, AStepWithoutAZoneShowsTheDimmerInsteadOfTheFrame) {
    brain->_stepsArcade = {Step("hello", TutorType::Interactive, 1, 0, false)};
    brain->ArcadeTutor();
    Settle();
    EXPECT_TRUE(brain->_dark->ActiveSelf());
    EXPECT_FALSE(brain->_interactive->GetGameObject().ActiveSelf());
    Tap();  // no zone: the tap advances even an interactive step
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_TRUE(record->ArcadeTutorCompleted);
}

TEST_F(TutorBrainTest, TheLastStepEndsTheScriptWithACloudSave) {
    brain->_stepsBoss = {Step("hello", TutorType::TextOnly, 1, 0, false)};
    brain->BossTutor();
    Settle();
    // Read after the script has started and settled, so that only synchronizing caused by the
    // final tap can raise it.
    const int syncsBefore = cloud->SynchronizeCalls;
    Tap();
    EXPECT_EQ((std::vector<bool>{true, false}), tutorStates);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(brain->IsRunning());
    EXPECT_GT(cloud->SynchronizeCalls, syncsBefore);
    EXPECT_EQ(0u, log.Count("ForceSave with no cloud"));
    // The event is static, so a handler left behind would outlast the script and answer later
    // drops.
    EXPECT_FALSE(TutorBrain::OnNextStep.HasSubscribers());
}

TEST_F(TutorBrainTest, AStepNamesTheControlsOfTheDeviceInUseAndFollowsAChange) {
    eng::InputEvents input;
    localization->Texts["en"]["drop_keys"] = "Space drops it";
    localization->Texts["en"]["drop_pad"] = "A drops it";
    TutorStep* drop = Step("drop", TutorType::TextOnly, 1, 0, false);
    drop->_keysName = "drop_keys";
    drop->_padName = "drop_pad";
    TutorStep* hello = Step("hello", TutorType::TextOnly, 1, 0, false);
    brain->_steps = {drop, hello};
    auto use = [&](eng::PlatformEventType type) {
        eng::PlatformEvent event;
        event.Type = type;
        event.Key = eng::KeyCode::Space;
        input.Post(event);
        Step();
    };
    // The device is set before the script starts, so the very first text must already be the one
    // for keys, with no frame in between.
    use(eng::PlatformEventType::KeyDown);
    brain->DefaultTutor();
    EXPECT_EQ("Space drops it", brain->_messeges[0]->GetText());
    use(eng::PlatformEventType::PadButtonDown);
    EXPECT_EQ("A drops it", brain->_messeges[0]->GetText());
    use(eng::PlatformEventType::TouchDown);
    EXPECT_EQ("Drop two spheres", brain->_messeges[0]->GetText());
    // A step without words of its own for the pad keeps its one text.
    Settle();
    // Ends the first step while touch is the last device; the pad event below then reaches a step
    // that has only _name.
    Tap();
    use(eng::PlatformEventType::PadButtonDown);
    EXPECT_EQ("Hello there", brain->_messeges[0]->GetText());
}

}  // namespace
