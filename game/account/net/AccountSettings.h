#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/net/SecurityClient.h"

namespace eng {
class DeploymentSettings;
}

namespace VelmoraID {

// The account module's deployment settings (design section 6): everything shared with one
// deployment of the account service. Nothing here has a value in code; see
// config/deployment.example.json and config/README.md.
//
//   account.base_url          scheme and host, e.g. "https://id.example.com"; a trailing '/' is
//                             dropped. Not needed by the service itself.
//   account.game_id           the game's number at the service (whole number).
//   account.secret_keys       the request-security keys with the app version from which each
//                             applies, in ascending version order, either as JSON text
//                               [{"version":"1.0.0","secret":"..."}, ...]
//                             or as the list form  "1.0.0=SECRET;1.2.0=SECRET"  (entries split
//                             at ';', each at its first '='; surrounding spaces dropped; use the
//                             JSON form for a secret that holds ';').
//   account.signature_word    the signature's fixed word: 5 ASCII letters.
//   account.signature_number  the signature's fixed number: 3 decimal digits, as a string.
//   account.iv_position       where the IV's second run starts in the key (whole number >= 0).
//   account.support_email     the support address of the "problem-email-delivery" text
//                             (optional; empty when missing).
// Each key may be overridden from the environment (MERGEGLASS_ACCOUNT_SECRET_KEYS, ...).
struct AccountSettings {
    static constexpr std::string_view BASE_URL = "account.base_url";
    static constexpr std::string_view GAME_ID = "account.game_id";
    static constexpr std::string_view SECRET_KEYS = "account.secret_keys";
    static constexpr std::string_view SIGNATURE_WORD = "account.signature_word";
    static constexpr std::string_view SIGNATURE_NUMBER = "account.signature_number";
    static constexpr std::string_view IV_POSITION = "account.iv_position";
    static constexpr std::string_view SUPPORT_EMAIL = "account.support_email";

    // The game asks the service (base_url required); the service answers (base_url unused).
    enum class Use { Client, Service };

    std::string BaseUrl;
    int GameId = 0;
    std::vector<SecurityClient::SecretKey> SecretKeys;
    SecurityScheme Scheme;
    std::string SupportEmail;

    // Reads and checks every key. On failure returns nothing and names every problem in `error`
    // (one per line; secrets are never quoted). Keys that will only fail later, when a password
    // is encrypted (a key of 15 characters or fewer, not ASCII, not 16/24/32 long, too short for
    // the IV position), are reported as warnings to eng::Log, as they still let the module load.
    // Whether the deployment settings name the account service at all (any account.* key).
    static bool AnyGiven(const eng::DeploymentSettings& settings);
    static std::optional<AccountSettings> Load(const eng::DeploymentSettings& settings, Use use,
                                               std::string& error);

    // Parses the value of account.secret_keys (either form above).
    static std::optional<std::vector<SecurityClient::SecretKey>> ParseSecretKeys(
        std::string_view text, std::string& error);

    // The security client for this deployment and app version.
    std::optional<SecurityClient> CreateSecurityClient(std::string_view appVersion,
                                                       std::string& error) const {
        return SecurityClient::Create(SecretKeys, appVersion, Scheme, error);
    }
};

}  // namespace VelmoraID
