#pragma once

#include <string>

namespace VelmoraID {

// The label keys of the windows; a label's term is the value's name (LocalizationKeyName).
enum class LocalizationKey {
    none = 0,
    auth_in_you_acc = 1,
    input_you_login = 2,
    input_you_email = 3,
    input_password = 4,
    login = 5,
    create_new_acc = 6,
    restore_password = 7,
    ok = 8,
    text_success_login = 9,
    text_create_new_acc = 10,
    reg_next = 11,
    has_account = 12,
    input_repeat_password = 13,
    title_password_must_contain = 14,
    text_password_must_contain = 15,
    text_send_verify_email = 16,
    apply = 17,
    text_success_registration = 18,
    restore_text_input_ident = 19,
    restore = 20,
    restore_create_new_password = 21,
    restore_success = 22,
    welcome_text = 23,
    new_account = 24,
    close = 26,
    logout = 27,
    input_you_email_or_login = 28,
    logout_question = 29,
    cancel = 30,
};

// The enumerator's name ("login"); a value the list does not name gives its number as text.
std::string LocalizationKeyName(LocalizationKey key);

}  // namespace VelmoraID
