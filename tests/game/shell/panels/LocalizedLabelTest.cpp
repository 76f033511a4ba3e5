/*
 * Checks that a label shows the wording for the device the last input came from, in the current
 * language. The fixture gives the fake localization its terms and puts the label and a Text on one
 * object. Each test sets the label's terms, calls Refresh once, then posts platform events and
 * reads the Text after a step.
 */
#include <gtest/gtest.h>

#include "game/shell/ShellFixture.h"
#include "input/InputEvents.h"
#include "shell/panels/LocalizedLabel.h"
#include "ui/Text.h"

namespace {

class LocalizedLabelTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        auto& texts = localization->Texts["en"];
        texts["tap"] = "Tap to continue";
        texts["tap_keys"] = "Press Enter";
        texts["tap_pad"] = "Press A";
        localization->Texts["ru"]["tap_keys"] = "Нажмите Enter";
        auto& rect = eng::ui::RectTransform::Create("Hint", nullptr);
        text = rect.GetGameObject().AddComponent<eng::ui::Text>();
        label = rect.GetGameObject().AddComponent<LocalizedLabel>();
    }

    // The tests call Refresh just once, so the step is what lets the label notice the new device.
    void Use(eng::PlatformEventType type) {
        eng::PlatformEvent event;
        event.Type = type;
        event.Key = eng::KeyCode::Q;
        input.Post(event);
        Step();
    }

    eng::InputEvents input;
    eng::ui::Text* text = nullptr;
    LocalizedLabel* label = nullptr;
};

TEST_F(LocalizedLabelTest, AHintFollowsTheDeviceTheLastInputCameFrom) {
    label->Term = "tap";
    label->KeysTerm = "tap_keys";
    label->PadTerm = "tap_pad";
    label->Refresh();
    EXPECT_EQ("Tap to continue", text->GetText());
    Use(eng::PlatformEventType::KeyDown);
    EXPECT_EQ("Press Enter", text->GetText());
    Use(eng::PlatformEventType::PadButtonDown);
    EXPECT_EQ("Press A", text->GetText());
    Use(eng::PlatformEventType::TouchDown);
    EXPECT_EQ("Tap to continue", text->GetText());
    // A wheel is the mouse's too.
    Use(eng::PlatformEventType::KeyDown);
    Use(eng::PlatformEventType::Wheel);
    EXPECT_EQ("Tap to continue", text->GetText());

    // The language still counts while the device stays.
    Use(eng::PlatformEventType::KeyDown);
    // The last event was a key, so only the language changes here; that is why tap_keys is the one
    // term given in Russian.
    ASSERT_TRUE(localization->SetCurrentLanguage("ru"));
    Step();
    EXPECT_EQ("Нажмите Enter", text->GetText());
}

TEST_F(LocalizedLabelTest, ADeviceWithoutItsOwnTermShowsTheFirst) {
    label->Term = "tap";
    label->PadTerm = "tap_pad";
    label->Refresh();
    Use(eng::PlatformEventType::KeyDown);
    EXPECT_EQ("Tap to continue", text->GetText());
    Use(eng::PlatformEventType::PadButtonDown);
    EXPECT_EQ("Press A", text->GetText());
    // The last input was a pad button, yet with no pad term the first one comes back, as the term
    // itself and not its translation.
    EXPECT_EQ("tap", LocalizedLabel::ForLastDevice("tap", "", ""));
}

}  // namespace
