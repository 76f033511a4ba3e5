#include "account/ui/LocalizationKey.h"

#include <array>
#include <string_view>
#include <utility>

namespace VelmoraID {
namespace {

#define VID_KEY(name)                                  \
    std::pair {                                        \
        LocalizationKey::name, std::string_view(#name) \
    }
constexpr std::array NAMES = {
    VID_KEY(none),
    VID_KEY(auth_in_you_acc),
    VID_KEY(input_you_login),
    VID_KEY(input_you_email),
    VID_KEY(input_password),
    VID_KEY(login),
    VID_KEY(create_new_acc),
    VID_KEY(restore_password),
    VID_KEY(ok),
    VID_KEY(text_success_login),
    VID_KEY(text_create_new_acc),
    VID_KEY(reg_next),
    VID_KEY(has_account),
    VID_KEY(input_repeat_password),
    VID_KEY(title_password_must_contain),
    VID_KEY(text_password_must_contain),
    VID_KEY(text_send_verify_email),
    VID_KEY(apply),
    VID_KEY(text_success_registration),
    VID_KEY(restore_text_input_ident),
    VID_KEY(restore),
    VID_KEY(restore_create_new_password),
    VID_KEY(restore_success),
    VID_KEY(welcome_text),
    VID_KEY(new_account),
    VID_KEY(close),
    VID_KEY(logout),
    VID_KEY(input_you_email_or_login),
    VID_KEY(logout_question),
    VID_KEY(cancel),
};
#undef VID_KEY

}  // namespace

std::string LocalizationKeyName(LocalizationKey key) {
    for (const auto& [value, name] : NAMES) {
        if (value == key) {
            return std::string(name);
        }
    }
    // An unnamed value reads as its number, as an enumeration's name would.
    return std::to_string(static_cast<int>(key));
}

}  // namespace VelmoraID
