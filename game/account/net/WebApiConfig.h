#pragma once

#include <string_view>

namespace VelmoraID {

// Endpoint paths of the account service. A request goes to the deployment's base
// address ("account.base_url", no trailing slash) followed directly by one of these.
struct WebApiConfig {
    static constexpr std::string_view LOGIN = "/api/v1/auth/login";
    static constexpr std::string_view LOGOUT = "/api/v1/auth/logout";
    static constexpr std::string_view REGISTER = "/api/v1/auth/register-account";
    static constexpr std::string_view CHECK_USER_META_DATA = "/api/v1/auth/register-data";
    static constexpr std::string_view VERIFICATION_CODE = "/api/v1/auth/verification-request";
    static constexpr std::string_view RESTORE_PASSWORD = "/api/v1/auth/password-recover";
    static constexpr std::string_view RESTORE_PASSWORD_CHECK =
        "/api/v1/auth/password-recover-check";
    static constexpr std::string_view RESTORE_PASSWORD_UPDATE =
        "/api/v1/auth/password-recover-update";
    static constexpr std::string_view PING_START = "/api/v1/auth/start";
    static constexpr std::string_view PING_LIVE = "/api/v1/auth/live";
};

}  // namespace VelmoraID
