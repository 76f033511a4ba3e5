/*
 * Drives an InputField through injected taps, text and keys, and checks what it stores, what it
 * shows and which events it raises. SetUp puts the field on an Image with two texts stretched over
 * it, one for the typed text and one for the placeholder, and collects both of the field's events
 * in vectors. Each injected input is followed by a Step, because the event system handles it in a
 * frame of the world. Typed text is ignored until a tap has given the field the focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/Log.h"

namespace eng::ui::testing {
namespace {

// Centre of the 1080×1920 layout. The 600×100 field spans x 240 to 840 and y 910 to 1010, so this
// point hits it and {100, 100} misses it.
const Vector2 FIELD{540, 960};

class InputFieldTest : public UiFixture {
  public:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
        RectDef def;
        def.SizeDelta = {600, 100};
        auto& background = Make<Image>("Field", *canvas, def);
        field = background.GetGameObject().AddComponent<InputField>();
        RectDef stretch;
        stretch.AnchorMin = {0, 0};
        stretch.AnchorMax = {1, 1};
        stretch.SizeDelta = {};
        label = &Make<Text>("Text", background, stretch);
        label->RaycastTarget = false;
        placeholder = &Make<Text>("Placeholder", background, stretch);
        placeholder->SetText("e-mail");
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->OnValueChanged.Subscribe([this](const std::string& t) { changes.push_back(t); });
        field->OnEndEdit.Subscribe([this](const std::string& t) { ends.push_back(t); });
    }

    void Type(std::string_view text) {
        events->InjectText(text);
        Step();
    }
    void Press(UiKey key) {
        events->InjectKey(key);
        Step();
    }

    Canvas* canvas = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

struct TypingCase {
    const char* name;
    ContentType type;
    // In characters; 0 sets no limit, as the 17-character e-mail case shows.
    int limit;
    // Each entry is typed in its own frame, so the rules must hold across frames: with limit 5,
    // "abc" leaves room for just the "de" of "defg".
    std::vector<std::string> typed;
    std::string text;
    std::string shown;
};

// The password is seven bytes but six characters, so its mask has six asterisks. In the malformed
// case \xff cannot occur in UTF-8 and \xc3 lacks its continuation byte, yet the "k" after them
// must survive.
TEST_F(InputFieldTest, TypedTextKeepsToTheContentTypeAndTheLimit) {
    const TypingCase cases[] = {
        {"standard text stops at the limit",
         ContentType::Standard,
         5,
         {"abc", "defg"},
         "abcde",
         "abcde"},
        {"the limit counts characters, not bytes",
         ContentType::Standard,
         3,
         {"привет"},
         "при",
         "при"},
        {"integers keep digits and one leading minus",
         ContentType::IntegerNumber,
         0,
         {"-1a2", "-3"},
         "-123",
         "-123"},
        {"integers take a minus only at the start",
         ContentType::IntegerNumber,
         0,
         {"12-3"},
         "123",
         "123"},
        {"e-mail keeps one at sign and no double dot",
         ContentType::EmailAddress,
         0,
         {"john..doe@@mail.com"},
         "john.doe@mail.com",
         "john.doe@mail.com"},
        {"e-mail refuses spaces and letters outside ASCII",
         ContentType::EmailAddress,
         0,
         {"имя user@x.ru"},
         "user@x.ru",
         "user@x.ru"},
        {"a password is kept and shown masked",
         ContentType::Password,
         0,
         {"s3cr", "ёt"},
         "s3crёt",
         "******"},
        {"control characters and line breaks are left out",
         ContentType::Standard,
         0,
         {"a\nb\tc\x7f"},
         "abc",
         "abc"},
        {"malformed UTF-8 bytes are dropped", ContentType::Standard, 0, {"o\xff\xc3k"}, "ok", "ok"},
    };
    for (const TypingCase& c : cases) {
        // The cases share one field, so its rules are set and its text emptied before the tap, and
        // the Enter that closes the loop drops the focus for the next case.
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->SetTextWithoutNotify("");
        Tap(FIELD);
        ASSERT_TRUE(field->IsFocused()) << c.name;
        for (const std::string& chunk : c.typed) {
            Type(chunk);
        }
        EXPECT_EQ(c.text, field->GetText()) << c.name;
        EXPECT_EQ(c.shown, label->GetText()) << c.name;
        EXPECT_FALSE(placeholder->IsEnabled()) << c.name;
        Press(UiKey::Enter);
    }
}

// The text runs a, ab, ab, a. Left then puts the caret before the "a", so Backspace finds nothing
// and Delete empties the field. The placeholder returns even though the field still has the focus.
TEST_F(InputFieldTest, EveryEditRaisesValueChangedWithTheNewText) {
    field->SetCharacterLimit(2);
    Tap(FIELD);
    Type("a");
    Type("b");
    Type("c");  // over the limit: no edit
    Press(UiKey::Backspace);
    Press(UiKey::Left);       // moving the caret edits nothing
    Press(UiKey::Backspace);  // nothing before the caret
    Press(UiKey::Delete);
    EXPECT_EQ((std::vector<std::string>{"a", "ab", "a", ""}), changes);
    EXPECT_TRUE(placeholder->IsEnabled());
}

// The caret goes from 3 to 1, and the X moves it to 2, so Delete takes the "b". After Home and "0"
// the text is "0aXc"; End puts the caret at 4, Right cannot pass it, and Backspace removes the
// "c".
TEST_F(InputFieldTest, EditingKeysWorkAtTheCaret) {
    Tap(FIELD);
    Type("abc");
    Press(UiKey::Left);
    Press(UiKey::Left);
    Type("X");
    EXPECT_EQ("aXbc", field->GetText());
    Press(UiKey::Delete);
    EXPECT_EQ("aXc", field->GetText());
    Press(UiKey::Home);
    Type("0");
    Press(UiKey::End);
    Press(UiKey::Right);
    Press(UiKey::Backspace);
    EXPECT_EQ("0aX", field->GetText());
    EXPECT_EQ(3u, field->CaretPosition());
}

TEST_F(InputFieldTest, ATapFocusesAndEnterOrATapElsewhereEndsTheEdit) {
    Type("lost");  // not focused yet
    EXPECT_EQ("", field->GetText());
    Tap(FIELD);
    Type("one");
    Tap(FIELD);  // tapping the focused field keeps it
    EXPECT_TRUE(field->IsFocused());
    Press(UiKey::Enter);
    EXPECT_FALSE(field->IsFocused());
    Type("x");
    EXPECT_EQ((std::vector<std::string>{"one"}), ends);

    // Focusing again keeps the old text with the caret behind it, so "two" is appended.
    Tap(FIELD);
    Type("two");
    Tap({100, 100});  // empty space
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ((std::vector<std::string>{"one", "onetwo"}), ends);
}

TEST_F(InputFieldTest, AutomationTypesAsAPlayerWould) {
    field->SetContentType(ContentType::EmailAddress);
    field->SetTextWithoutNotify("old@mail.com");
    EXPECT_TRUE(field->SetTextFromAutomation("new user@mail.com"));
    EXPECT_EQ("newuser@mail.com", field->GetText());
    EXPECT_EQ((std::vector<std::string>{"newuser@mail.com"}), changes);
    EXPECT_EQ((std::vector<std::string>{"newuser@mail.com"}), ends);
    EXPECT_FALSE(field->IsFocused());

    field->SetInteractable(false);
    EXPECT_FALSE(field->SetTextFromAutomation("other@mail.com"));
    EXPECT_EQ("newuser@mail.com", field->GetText());
    Tap(FIELD);
    EXPECT_FALSE(field->IsFocused());
}

// Filtering comes before the limit: cutting "12ab34567" to five characters first would leave
// "123". The second call gives the same text and so raises no event.
TEST_F(InputFieldTest, SetTextKeepsTheRulesAndReportsOnlyRealChanges) {
    field->SetContentType(ContentType::IntegerNumber);
    field->SetCharacterLimit(5);
    field->SetText("12ab34567");
    field->SetText("12345");
    EXPECT_EQ("12345", field->GetText());
    EXPECT_EQ((std::vector<std::string>{"12345"}), changes);
}

TEST_F(InputFieldTest, HugeTypedTextIsCutAtTheHardCap) {
    LogCapture log;
    Tap(FIELD);
    Type(std::string(1'000'000, 'a'));
    EXPECT_EQ(InputField::MAX_CHARACTERS, field->GetText().size());
    EXPECT_EQ(1u, log.CountContaining("text cut at 10000 characters"));
    EXPECT_EQ(1u, changes.size());
}

// Deactivation gives up the focus at once, without a Step, and raises no end of edit.
TEST_F(InputFieldTest, AFocusedFieldThatGoesAwayReleasesTheKeyboard) {
    Tap(FIELD);
    EXPECT_EQ(field, events->Focused());
    field->GetGameObject().SetActive(false);
    EXPECT_EQ(nullptr, events->Focused());
    Type("x");
    EXPECT_EQ("", field->GetText());
    EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace eng::ui::testing
