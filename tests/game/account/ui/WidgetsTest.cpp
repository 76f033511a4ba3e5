// The account widgets: typed fields, the waiting and countdown buttons, the code entry, forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/AccountLook.h"
#include "account/ui/Form.h"
#include "account/ui/InputTypeFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/TimerButtonWidget.h"
#include "account/ui/VelmoraLocalization.h"
#include "account/ui/VerificationCodeWidget.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "services/FakeLocalization.h"
#include "services/Services.h"
#include "support/EngineFixture.h"
#include "ui/Ui.h"

namespace VelmoraID {
namespace {

// Gives each test a 540 by 960 screen, a canvas root and a fake English localization. The four
// fake texts all differ, so the message a field shows tells which rule rejected its text.
class WidgetsTest : public eng::testing::EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::ui::UiScreen::SetSize(540.0f, 960.0f);
        auto fake = std::make_unique<eng::FakeLocalization>();
        fake->Texts["en"] = {{"field-cannot-empty", "Empty!"},
                             {"nickname-not-meet-conditions", "Bad nickname"},
                             {"email-not-meet-conditions", "Bad e-mail"},
                             {"passwords-not-meet-conditions", "Bad password"}};
        eng::Services::SetLocalization(std::move(fake));
        auto& root = eng::ui::RectTransform::Create("Canvas", nullptr).GetGameObject();
        root.AddComponent<eng::ui::Canvas>();
        canvas = &root;
    }
    void TearDown() override {
        // The teardown runs in the reverse direction of SetUp: the localization wrapper is reset
        // first, then the services that hold the fake, and the engine fixture goes last.
        VelmoraLocalization::Reset();
        eng::Services::Reset();
        EngineFixture::TearDown();
    }

    // Attaches the typed widget to the object that carries the input itself. Every call adds one
    // more object named "Field" to the shared canvas, so a loop over cases works on a fresh field
    // each time and the earlier ones stay beside it.
    InputTypeFieldWidget& TypedField(InputType type) {
        auto def = AccountLook::Field("Field", *canvas, AccountLook::Centered({600, 100}), false);
        return *def.Input->GetGameObject().AddComponent<InputTypeFieldWidget>(def, type);
    }
    // Reads the message only while the field reports an error. Text left in a hidden message
    // object therefore counts as nothing shown.
    static std::string Shown(const InputFieldWidget& field) {
        return field.HasError() ? field.ErrorMessage()->GetText() : std::string();
    }
    // Reads the caption through the object tree, as a player would see it. The button must have a
    // child named "Label" that carries a Text.
    static std::string LabelOf(TimerButtonWidget& timer) {
        return timer.Button()
            ->GetGameObject()
            .FindChild("Label")
            ->GetComponent<eng::ui::Text>()
            ->GetText();
    }

    eng::GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, TypedFieldsCheckEveryChangeAgainstTheirRule) {
    struct Case {
        InputType type;
        std::string text;
        bool valid;
        std::string shown;
    };
    // The rows sit around the edges of each rule. A nickname may use Cyrillic or Arabic letters;
    // an e-mail passes when an address stands inside other words. "secret" has no digit, "abc12"
    // has only five characters, and "ёжик12" has six characters but no Latin letter. A login may
    // be a nickname or an address, and the message follows what was attempted: "me@site" gets the
    // e-mail text, "a" the nickname text.
    const Case cases[] = {
        {InputType::Nickname, "ab", false, "Bad nickname"},
        {InputType::Nickname, "Игрок_7", true, ""},
        {InputType::Nickname, "لاعب", true, ""},
        {InputType::Email, "mail me@site.example today", true, ""},
        {InputType::Email, "me@site", false, "Bad e-mail"},
        {InputType::Password, "secret", false, "Bad password"},
        {InputType::Password, "abc12", false, "Bad password"},
        {InputType::Password, "abc123", true, ""},
        {InputType::Password, "ёжик12", false, "Bad password"},
        {InputType::Login, "player_one", true, ""},
        {InputType::Login, "me@site.example", true, ""},
        {InputType::Login, "me@site", false, "Bad e-mail"},
        {InputType::Login, "a", false, "Bad nickname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto& field = TypedField(c.type);
        ASSERT_TRUE(field.InputField()->SetTextFromAutomation(c.text));
        // IsValid and the message are read before Validate is called, which proves that the text
        // change alone ran the check. Calling Validate first would hide a field that checks only
        // on request.
        EXPECT_EQ(field.IsValid(), c.valid);
        EXPECT_EQ(Shown(field), c.shown);
        EXPECT_EQ(field.Validate(), c.valid);
        EXPECT_EQ(Shown(field), c.shown);  // an invalid text keeps its message
    }
}

TEST_F(WidgetsTest, AFieldNeverEditedIsInvalidAndValidateAsksForText) {
    auto& field = TypedField(InputType::Email);
    // An untouched field is already invalid but stays silent, so a freshly opened form shows no
    // errors. Only an explicit Validate brings up the empty-field message.
    EXPECT_FALSE(field.IsValid());
    EXPECT_EQ(Shown(field), "");
    EXPECT_FALSE(field.Validate());
    EXPECT_EQ(Shown(field), "Empty!");
    ASSERT_TRUE(field.InputField()->SetTextFromAutomation("me@site.example"));
    EXPECT_TRUE(field.Validate());
    EXPECT_EQ(Shown(field), "");
}

TEST_F(WidgetsTest, TheNicknameFieldTakesTwentyCharactersAndThePasswordIsMasked) {
    auto& nickname = TypedField(InputType::Nickname);
    // One character over the limit is enough to show the cut: of 21 letters 20 remain, and the
    // setter still reports success.
    ASSERT_TRUE(nickname.InputField()->SetTextFromAutomation(std::string(21, 'n')));
    EXPECT_EQ(nickname.Text(), std::string(20, 'n'));
    auto& password = TypedField(InputType::Password);
    ASSERT_TRUE(password.InputField()->SetTextFromAutomation("abc123"));
    // Masking affects only what is displayed, with one asterisk for each of the six characters.
    EXPECT_EQ(password.InputField()->DisplayText(), "******");
}

TEST_F(WidgetsTest, APlainFieldsErrorGoesOnceItsTextIsCorrectedNotBefore) {
    auto def = AccountLook::Field("Plain", *canvas, AccountLook::Centered({600, 100}), false);
    // Uses the base widget, which has no input type, so the only error in this test is the one set
    // by hand.
    auto& field = *def.Input->GetGameObject().AddComponent<InputFieldWidget>(def);
    ASSERT_TRUE(field.InputField()->SetTextFromAutomation("old-password1"));
    // The service refused what the field holds.
    field.SetErrorStatus("Wrong password");
    EXPECT_EQ(Shown(field), "Wrong password");
    // Set again to the text the error is about, it stays.
    field.SetText("old-password1");
    EXPECT_EQ(Shown(field), "Wrong password");
    ASSERT_TRUE(field.InputField()->SetTextFromAutomation("new-password2"));
    EXPECT_EQ(Shown(field), "");
    // Checks the object as well as the text: the message is switched off, not just left without an
    // error flag.
    EXPECT_FALSE(field.ErrorMessage()->GetGameObject().ActiveSelf());
    // A later error shows again.
    field.SetErrorStatus("Wrong password");
    EXPECT_EQ(Shown(field), "Wrong password");
}

TEST_F(WidgetsTest, TheErrorLookAndTheNormalLookSwapTheFieldsPicture) {
    auto& field = TypedField(InputType::Email);
    auto* background = field.InputField()->GetComponent<eng::ui::Image>();
    field.SetErrorStatus("Oops");
    // The error colour is captured while the error is up and compared for difference only, so the
    // theme can change its colours without breaking the test.
    const eng::Color error = background->GetColor();
    EXPECT_EQ(Shown(field), "Oops");
    field.SetDefaultStatus();
    EXPECT_EQ(Shown(field), "");
    EXPECT_NE(background->GetColor(), error);
}

TEST_F(WidgetsTest, TheCountdownRunsInRealFrameTimeWhileTheGameIsPaused) {
    auto& timer = AccountLook::TimerButton("Resend", *canvas, AccountLook::Centered({600, 150}));
    int completed = 0;
    timer.OnTimerComplete.Subscribe([&] { ++completed; });
    timer.SetPrefix("Resend in");
    timer.SetTextButton("Resend");
    Step();
    EXPECT_EQ(LabelOf(timer), "Resend");
    EXPECT_FALSE(timer.Button()->IsInteractable());  // idle until a countdown has run

    // With a time scale of zero the scaled clock stands still. A countdown driven by it would stay
    // at 120 and the loop below would run into its frame limit.
    eng::Time::SetTimeScale(0.0f);
    timer.StartTimer(120);
    EXPECT_EQ(LabelOf(timer), "Resend in\n<size=42>120</size>");
    EXPECT_FALSE(timer.Button()->IsInteractable());
    // Starts with 120 because StartTimer writes the first value at once, before any frame has
    // passed.
    std::vector<int> shown{120};
    const double start = eng::Time::UnscaledTime();
    // The limit of 7800 frames is 130 seconds at 60 frames a second, ten more than the countdown
    // needs. It ends the loop if the timer never finishes.
    for (int frame = 0; frame < 60 * 130 && timer.IsTimer(); ++frame) {
        Step();
        const std::string label = LabelOf(timer);
        // IsTimer is asked again after the step and must come first. On the last frame the label
        // is already "Resend", which has no '>', and std::stoi would throw on it. During the
        // countdown the first '>' closes the size tag, so "120</size>" is parsed and reading stops
        // at the '<'.
        if (timer.IsTimer() && std::stoi(label.substr(label.find('>') + 1)) != shown.back()) {
            shown.push_back(std::stoi(label.substr(label.find('>') + 1)));
        }
    }
    const double took = eng::Time::UnscaledTime() - start;
    std::vector<int> expected;
    // Every second from 120 down to 1 must appear once and in order. Zero is never shown, since
    // the button's own text takes its place.
    for (int s = 120; s >= 1; --s) {
        expected.push_back(s);
    }
    EXPECT_EQ(shown, expected);
    // Two minutes on the clock, to the frame (the frames' own sum drifts by a hair).
    EXPECT_GE(took, 120.0 - 1e-6);
    // Allows one and a half frames, 0.025 seconds, beyond the two minutes, because the end can
    // only be noticed on a frame.
    EXPECT_LT(took, 120.0 + 1.5 / 60.0);
    EXPECT_EQ(LabelOf(timer), "Resend");
    EXPECT_TRUE(timer.Button()->IsInteractable());
    EXPECT_EQ(completed, 1);

    // A text set during a countdown waits for its end.
    timer.StartTimer(2);
    timer.SetTextButton("Later");
    EXPECT_EQ(LabelOf(timer), "Resend in\n<size=42>2</size>");
    RunSeconds(2.5);
    EXPECT_EQ(LabelOf(timer), "Later");
    // The count goes from one to two, so each countdown raises the event exactly once.
    EXPECT_EQ(completed, 2);
}

TEST_F(WidgetsTest, TheCodeEntryShowsOneCharacterPerSlot) {
    auto& code = AccountLook::CodeEntry("Code", *canvas, AccountLook::Centered({800, 150}));
    auto* input = code.VerificationCodeInputField();
    // Joins the five slots with a bar after each, which keeps empty slots visible: "123" reads as
    // "1|2|3|||". The slot objects are numbered from 1.
    auto slots = [&] {
        std::string all;
        for (int i = 1; i <= 5; ++i) {
            auto* digit = code.GetGameObject().FindChild("Slot" + std::to_string(i) + "/Digit");
            all += digit->GetComponent<eng::ui::Text>()->GetText();
            all += '|';
        }
        return all;
    };
    struct Case {
        std::string typed;
        std::string slots;
        std::string code;
    };
    // All rows type into the same entry, so their order matters. "123" after "12345" shows that
    // the fourth and fifth slots are cleared, and the empty row clears what "98" left. In "9a8"
    // the letter leaves no gap: the 8 moves into the second slot.
    const Case cases[] = {
        {"12345", "1|2|3|4|5|", "12345"},
        {"123", "1|2|3|||", "123"},
        {"9a8", "9|8||||", "98"},  // digits only
        {"", "|||||", ""},
        {"123456", "1|2|3|4|5|", "12345"},  // the field keeps to five
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(input->SetTextFromAutomation(c.typed));
        EXPECT_EQ(slots(), c.slots);
        EXPECT_EQ(code.GetVerificationCode(), c.code);
    }
}

TEST_F(WidgetsTest, ACodeLongerThanTheSlotsChangesNoSlot) {
    auto& box = AccountLook::Node("Loose", *canvas, AccountLook::Centered({800, 150}));
    box.AddComponent<eng::ui::Image>();
    // A plain input field is used here instead of the ready-made code entry, so that four
    // characters can reach a widget with three slots.
    auto* input = box.AddComponent<eng::ui::InputField>();
    std::vector<eng::ui::Text*> slots;
    for (int i = 0; i < 3; ++i) {
        slots.push_back(&AccountLook::Label("Slot", box, AccountLook::Centered({50, 50}), 30.0f));
    }
    box.AddComponent<VerificationCodeWidget>(VerificationCodeWidget::Def{input, slots});
    ASSERT_TRUE(input->SetTextFromAutomation("12"));
    ASSERT_TRUE(input->SetTextFromAutomation("1234"));
    // The slots still read "1", "2" and empty. A widget that filled as many slots as it could
    // would give "123" here.
    EXPECT_EQ(slots[0]->GetText() + slots[1]->GetText() + slots[2]->GetText(), "12");
}

TEST_F(WidgetsTest, TheWaitingButtonSwapsItsLabelForTheSpinner) {
    auto& widget = AccountLook::LoadingButton("Login", *canvas, AccountLook::Centered({600, 130}),
                                              "ui_button_green", LocalizationKey::login);
    // The label is the button's first child. It is fetched before the wait starts, and the same
    // object is then checked in both states.
    auto* label = widget.Button()->GetGameObject().Child(0);
    widget.EnableWaitState();
    EXPECT_FALSE(widget.Button()->IsInteractable());
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_TRUE(widget.IsWaiting());
    widget.DisableWaitState();
    EXPECT_TRUE(widget.Button()->IsInteractable());
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_FALSE(widget.IsWaiting());
}

TEST_F(WidgetsTest, AFormSwitchesEveryControlItWasBuiltWithHiddenOnesIncluded) {
    auto& formObject = AccountLook::FormNode("Form", *canvas, true);
    auto& first = AccountLook::Button("First", formObject, AccountLook::Centered({300, 100}),
                                      "ui_button_blue", LocalizationKey::ok);
    auto& hiddenHolder = AccountLook::Node("Hidden", formObject, AccountLook::Stretch());
    auto& hidden = AccountLook::Button("Second", hiddenHolder, AccountLook::Centered({300, 100}),
                                       "ui_button_blue", LocalizationKey::ok);
    // The holder is hidden before the form is added, so the form has to find a button under an
    // inactive parent.
    hiddenHolder.SetActive(false);
    // The form gathers its controls when it is added. A button created afterwards is not among
    // them, which is why "Later" stays interactable below. Code that builds a form must add this
    // component after its controls.
    auto* form = formObject.AddComponent<Form>();
    auto& later = AccountLook::Button("Later", formObject, AccountLook::Centered({300, 100}),
                                      "ui_button_blue", LocalizationKey::ok);
    form->DisableInteractable();
    EXPECT_FALSE(first.Interactable());
    EXPECT_FALSE(hidden.Interactable());
    EXPECT_TRUE(later.Interactable());
    form->EnableInteractable();
    EXPECT_TRUE(first.Interactable());
    EXPECT_TRUE(hidden.Interactable());
}

}  // namespace
}  // namespace VelmoraID
