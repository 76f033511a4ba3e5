#pragma once

#include <string_view>

namespace VelmoraID {

// Constant groups of the module, spelled exactly as the service and stored data expect.
struct Constants {
    struct USER {
        static constexpr int NICKNAME_CHARACTERS_SIZE = 20;
        static constexpr std::string_view PROFILE_DATA_NAME = "UserProfile";
    };
    // The three text rules, exactly as given; compiled by TextValidator with PCRE2 in
    // UTF and UCP mode.
    struct PATTERN {
        static constexpr std::string_view EMAIL =
            R"((\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*))";
        static constexpr std::string_view PASSWORD =
            R"(^(?=.*[A-Za-zА-Яа-я])(?=.*\d)[A-Za-zА-Яа-я\d!@#$%*]{6,}$)";
        static constexpr std::string_view NICKNAME = R"(^[\p{L}\p{N}_-]{3,20}$)";
    };
    struct NAME {
        static constexpr std::string_view MODULE = "Velmora ID";  // label and log tag
        static constexpr std::string_view ROOT = "VelmoraCore";   // root resource
    };
    struct PATH {
        static constexpr std::string_view WELCOME = "WelcomeCanvas";
        static constexpr std::string_view REGISTRATION = "RegistrationCanvas";
        static constexpr std::string_view AUTHORIZATION = "AuthorizationCanvas";
        static constexpr std::string_view RESTORE_PASSWORD = "RestorePasswordCanvas";
    };
    struct PARAMETR {
        static constexpr int ATTEMPTS_SEND_CODE = 4;
        static constexpr int COOLDOWN_CODE_VERIFICATION = 120;  // seconds
    };
};

}  // namespace VelmoraID
