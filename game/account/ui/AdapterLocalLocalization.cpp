#include "account/ui/AdapterLocalLocalization.h"

#include "account/ui/SupportAddress.h"
#include "core/Log.h"

namespace VelmoraID {

void AdapterLocalLocalization::Initialize(std::function<void()> languageChangedCallback) {
    _onLanguageChanged = std::move(languageChangedCallback);
}

// The code is stored before the callback runs, so a callback that asks for CurrentLanguageCode
// gets the new one. The callback runs even when the code is the same as before. Before Initialize,
// the code is only stored.
void AdapterLocalLocalization::SetLanguage(LanguageCode code) {
    _currentLanguageCode = code;
    if (_onLanguageChanged) {
        _onLanguageChanged();
    }
}

// After this, SetLanguage stores codes silently until Initialize is called again.
void AdapterLocalLocalization::Reset() {
    _currentLanguageCode = LanguageCode::en;
    _onLanguageChanged = nullptr;
}

std::string AdapterLocalLocalization::GetTranslation(std::string_view key) const {
    for (const auto& [term, text] : Translations()) {
        // Whole keys are compared, case included. Looking up "resend-code" passes over
        // "resend-code-via", which stands earlier in the table, and stops at its own entry. If a
        // key were listed twice, the first entry would win.
        if (term == key) {
            // The support address is a deployment setting, added as the text is read.
            return SupportAddress::Complete(key, text);
        }
    }
    eng::Log::Error("No built-in account text for the key " + std::string(key));
    return {};
}

const AdapterLocalLocalization::Table& AdapterLocalLocalization::Translations() {
    static const Table table = {
        {"field-cannot-empty", "Поле не может быть пустым"},
        {"mail-exists", "Почта занята"},
        {"nickname-exists", "Никнейм занят"},
        {"problem-email-delivery", "Проблемы с доставкой писем. Обратитесь в поддержку: "},
        {"password-mismatch", "Пароли не совпадают"},
        {"passwords-not-meet-conditions", "Пароль не соответствует условиям"},
        {"email-not-meet-conditions", "Почта не соответствует условиям"},
        {"nickname-not-meet-conditions", "Никнейм не соответствует условиям"},
        {"incorrect-verification-code", "Неправильный код подтверждения"},
        {"resend-code-via", "Повторно отправить код через"},
        {"resend-code", "Повторно отправить код"},
        {"try-again-later", "Повторите попытку позже"},
        {"technical-work-wait", "Ведутся технические работы до"},
        {"user-is-authorized", "Пользователь авторизован!"},
        {"auth_in_you_acc", "Авторизуйтесь в вашем аккаунте"},
        {"input_you_login", "Введите ваш логин"},
        {"input_you_email", "Введите вашу почту"},
        {"input_password", "Введите пароль"},
        {"login", "Войти"},
        {"ok", "Ок"},
        {"close", "Закрыть"},
        {"create_new_acc", "Создать новый аккаунт"},
        {"restore_password", "Восстановить пароль"},
        {"text_success_login", "Вы успешно авторизавались в Velmora ID."},
        {"text_create_new_acc", "Создание нового аккаунта."},
        {"new_account", "Новый аккаунт"},
        {"reg_next", "Далее."},
        {"has_account", "Аккаунт уже есть."},
        {"input_repeat_password", "Повторите пароль"},
        {"title_password_must_contain", "Пароль должен содержать:"},
        {"text_password_must_contain",
         "* минимум 6 символов\r\n* минимум 1 буква\r\n* минимум 1 цифра"},
        {"text_send_verify_email", "Для подтверждения электронной почты, мы выслали код на нее."},
        {"apply", "Применить"},
        {"text_success_registration",
         "Вы успешно зарегестрировались.\r\nДобро пожаловать в Velmora ID!"},
        {"restore_text_input_ident", "Введите вашу почту или логин для восстановления аккаунта."},
        {"restore", "Восстановить"},
        {"restore_create_new_password", "Придумайте новый пароль"},
        {"restore_success", "Вы успешно измении пароль от аккаунта!"},
        {"welcome_text", "Добро пожаловать в Velmora ID!"},
        {"logout", "Выйти"},
        {"input_you_email_or_login", "Введите почту или логин"},
        {"logout_question", "Выйти из аккаунта {0}?"},
        {"cancel", "Отмена"},
    };
    return table;
}

}  // namespace VelmoraID
