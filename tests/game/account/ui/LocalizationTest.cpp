// The module's texts: the built-in table, the game's tables and labels that follow the language.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/AccountLook.h"
#include "account/ui/AccountLocalizationTable.h"
#include "account/ui/AdapterLocalLocalization.h"
#include "account/ui/AdapterTableLocalization.h"
#include "account/ui/Localize.h"
#include "account/ui/VelmoraLocalization.h"
#include "core/DeploymentSettings.h"
#include "core/Log.h"
#include "services/FakeLocalization.h"
#include "services/Services.h"
#include "services/TableLocalization.h"
#include "support/EngineFixture.h"
#include "ui/Ui.h"

namespace VelmoraID {
namespace {

// Gives the tests a clean start for state that lives outside the fixture: the localization facade,
// the built-in adapter's language, the services and the deployment settings.
class LocalizationTest : public eng::testing::EngineFixture {
  public:
    // These are static or global, so without the resets one test's adapter, language or support
    // address would reach the next. The base class is torn down last, so the engine is still there
    // during the resets.
    void TearDown() override {
        VelmoraLocalization::Reset();
        AdapterLocalLocalization::Reset();
        eng::Services::Reset();
        eng::DeploymentSettings::Instance().Clear();
        EngineFixture::TearDown();
    }

    // The cast is valid because the object just handed over is a TableLocalization. Services owns
    // it, so the reference holds until the reset in TearDown. A failed merge is reported with
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    static eng::TableLocalization& UseAccountTables(const std::string& language) {
        eng::LocalizationTable table;
        std::string error;
        EXPECT_TRUE(AccountLocalizationTable::MergeInto(table, error)) << error;
        return static_cast<eng::TableLocalization&>(eng::Services::SetLocalization(
            std::make_unique<eng::TableLocalization>(std::move(table), language)));
    }
};

TEST_F(LocalizationTest, TheGameTablesHoldEveryKeyInEveryLanguage) {
    auto& tables = UseAccountTables("en");
    for (const auto& [key, russian] : AdapterLocalLocalization::Translations()) {
        for (const char* language : {"en", "ru", "ua", "kz"}) {
            SCOPED_TRACE(key + " / " + language);
            const std::string* text = tables.Table().Find(key, language);
            // ASSERT stops here because the next line dereferences the pointer.
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->empty());
        }
    }
    // The loop proves that no built-in key is missing from the tables. Equal counts then prove
    // that the tables have no extra term, so a key must be added to both places together.
    EXPECT_EQ(tables.Table().TermCount(), AdapterLocalLocalization::Translations().size());
}

TEST_F(LocalizationTest, TheBuiltInTableIsRussianWhateverTheLanguage) {
    eng::DeploymentSettings::Instance().Set("account.support_email", "help@test.invalid");
    VelmoraLocalization::SetAdapter(std::make_unique<AdapterLocalLocalization>());
    int changes = 0;
    VelmoraLocalization::Initialize();
    VelmoraLocalization::OnLanguageChanged.Subscribe([&] { ++changes; });
    EXPECT_EQ(AdapterLocalLocalization::Translations().size(), 43u);
    EXPECT_EQ(VelmoraLocalization::GetTranslation("login"), "Войти");
    AdapterLocalLocalization::SetLanguage(LanguageCode::kz);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(VelmoraLocalization::CurrentLanguageCode(), LanguageCode::kz);
    EXPECT_EQ(VelmoraLocalization::GetTranslation("login"), "Войти");
    EXPECT_EQ(VelmoraLocalization::GetTranslation("text_password_must_contain"),
              "* минимум 6 символов\r\n* минимум 1 буква\r\n* минимум 1 цифра");
    EXPECT_EQ(VelmoraLocalization::GetTranslation("problem-email-delivery"),
              "Проблемы с доставкой писем. Обратитесь в поддержку: help@test.invalid");
    eng::LogCapture log;
    EXPECT_EQ(VelmoraLocalization::GetTranslation("no-such-key"), "");
    EXPECT_EQ(log.CountContaining("no-such-key"), 1u);
}

TEST_F(LocalizationTest, TheTablesLanguageCodeMapsToTheFourCodesOrEnglish) {
    auto fake = std::make_unique<eng::FakeLocalization>();
    // The plain pointer is taken before ownership moves to Services and lets the loop change the
    // language of the installed object.
    auto* tables = fake.get();
    eng::Services::SetLocalization(std::move(fake));
    const std::pair<const char*, LanguageCode> cases[] = {
        {"en", LanguageCode::en}, {"ru", LanguageCode::ru}, {"ua", LanguageCode::ua},
        {"kz", LanguageCode::kz}, {"de", LanguageCode::en}, {"RU", LanguageCode::en},
    };
    for (const auto& [code, expected] : cases) {
        // The code is assigned directly and nothing is initialized again between rows, so the
        // mapping has to read it at the time of the call. "RU" giving English shows that the
        // comparison respects case, and "de" shows the fallback for an unknown code.
        tables->Language = code;
        EXPECT_EQ(VelmoraLocalization::CurrentLanguageCode(), expected) << code;
    }
    // A term the tables lack shows nothing.
    EXPECT_EQ(VelmoraLocalization::GetTranslation("not-a-term"), "");
}

TEST_F(LocalizationTest, LabelsAndTheDeliveryTextFollowTheLanguageAtOnce) {
    eng::DeploymentSettings::Instance().Set("account.support_email", "help@test.invalid");
    auto& tables = UseAccountTables("en");
    // No adapter is set in this test, and the texts come from the game's tables installed on the
    // line before.
    VelmoraLocalization::Initialize();
    auto& root = eng::ui::RectTransform::Create("Canvas", nullptr).GetGameObject();
    root.AddComponent<eng::ui::Canvas>();
    auto& label = AccountLook::Localized("Label", root, AccountLook::Centered({400, 80}),
                                         LocalizationKey::restore_password, 40.0f);
    EXPECT_EQ(label.GetText(), "Restore password");
    EXPECT_EQ(VelmoraLocalization::GetTranslation("problem-email-delivery"),
              "Trouble delivering e-mails. Please contact support: help@test.invalid");

    // No frame is stepped between the switch and the check, so the label must change inside the
    // call itself.
    ASSERT_TRUE(tables.SetCurrentLanguage("ua"));
    EXPECT_EQ(label.GetText(), "Відновити пароль");
    ASSERT_TRUE(tables.SetCurrentLanguage("kz"));
    EXPECT_EQ(label.GetText(), "Құпиясөзді қалпына келтіру");

    // A destroyed label no longer listens.
    eng::GameObject::DestroyImmediate(&label.GetGameObject());
    // The switch is the check: a subscription left behind would now call into a destroyed object.
    // The label reference must not be used from here on.
    EXPECT_TRUE(tables.SetCurrentLanguage("ru"));
}

}  // namespace
}  // namespace VelmoraID
