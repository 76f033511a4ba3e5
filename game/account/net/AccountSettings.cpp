/*
 * Turns the text values of the deployment settings into a checked AccountSettings. Load reads one
 * setting after another and gathers what is wrong in a single text, so the problems of several
 * settings show up in one run; a result is handed out only when that text stayed empty. The secret
 * keys go through ParseSecretKeys, which takes two notations and stops at its first fault.
 * Warnings about the keys come last, because they need an IV position that has already been
 * checked.
 */
#include "account/net/AccountSettings.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/DeploymentSettings.h"
#include "core/Log.h"

namespace VelmoraID {
namespace {

// Returns a view into the caller's characters, not a copy, so the result is valid only as long as
// the text passed in.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                             text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole trimmed text must be a number: " 42 " gives 42 and "-5" gives -5, while "42a" stops
// before the end and a value beyond 64 bits sets ec, so both give nothing.
std::optional<std::int64_t> ReadWhole(std::string_view text) {
    text = Trim(text);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The line break goes before a line, not after it, so the joined text has no trailing break and an
// empty string still means no problem.
void AddProblem(std::string& problems, const std::string& line) {
    if (!problems.empty()) {
        problems += '\n';
    }
    problems += line;
}

bool IsAsciiLetters(std::string_view text) {
    for (char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

// True for an empty text, as in IsAsciiLetters; the callers rule that out by checking the length
// first.
bool IsDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative and
// slip under the upper bound.
bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 0x7E || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

// Keys that load but that fail at the first password encryption.
void WarnAboutKey(std::size_t index, const SecurityClient::SecretKey& key, int ivPosition) {
    const std::string& secret = key.Secret();
    std::string which =
        "Velmora ID: secret key " + std::to_string(index + 1) + " (version " + key.Version() + ")";
    if (!IsAscii(secret)) {
        eng::Log::Warning(which + " is not printable ASCII text");
    }
    if (secret.size() != 16 && secret.size() != 24 && secret.size() != 32) {
        eng::Log::Warning(which + " is not 16, 24 or 32 characters long");
    }
    // The sign is tested before the cast, since a negative position would wrap to a huge size.
    // With a 16-character secret, position 6 passes (6 + 10 = 16) and position 7 gives the
    // warning.
    if (secret.size() <= 15 ||
        (ivPosition >= 0 && static_cast<std::size_t>(ivPosition) + 10 > secret.size())) {
        eng::Log::Warning(which + " is too short for the IV rule");
    }
}

}  // namespace

std::optional<std::vector<SecurityClient::SecretKey>> AccountSettings::ParseSecretKeys(
    std::string_view text, std::string& error) {
    std::vector<SecurityClient::SecretKey> keys;
    std::string_view trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        // With exceptions turned off, malformed JSON comes back as a discarded value, which the
        // next check turns into an error text.
        nlohmann::json list = nlohmann::json::parse(trimmed.begin(), trimmed.end(), nullptr, false);
        if (list.is_discarded() || !list.is_array()) {
            error = "account.secret_keys is not a JSON list";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& entry = list[i];
            if (!entry.is_object() || !entry.contains("version") || !entry.contains("secret") ||
                !entry["version"].is_string() || !entry["secret"].is_string()) {
                error = "account.secret_keys entry " + std::to_string(i + 1) +
                        " needs the strings \"version\" and \"secret\"";
                return std::nullopt;
            }
            keys.emplace_back(entry["version"].get<std::string>(),
                              entry["secret"].get<std::string>());
        }
    } else {
        std::size_t start = 0;
        // The bound includes size() so that a trailing ';' ends cleanly: in "1.0.0=AB;" the
        // separator is at 8, start becomes 9, which equals the size, and the empty rest is
        // skipped.
        while (start <= trimmed.size()) {
            std::size_t end = trimmed.find(';', start);
            std::string_view entry = Trim(trimmed.substr(
                start, end == std::string_view::npos ? std::string_view::npos : end - start));
            if (!entry.empty()) {
                std::size_t equals = entry.find('=');
                if (equals == std::string_view::npos) {
                    error = "account.secret_keys entry " + std::to_string(keys.size() + 1) +
                            " is not VERSION=SECRET";
                    return std::nullopt;
                }
                // Only the first '=' splits, so "1.0.0=a=b" gives version 1.0.0 and secret "a=b".
                keys.emplace_back(std::string(Trim(entry.substr(0, equals))),
                                  std::string(Trim(entry.substr(equals + 1))));
            }
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }
    if (keys.empty()) {
        error = "account.secret_keys holds no key";
        return std::nullopt;
    }
    // Both notations meet here, so a version or secret that is present but unusable is refused the
    // same way in either. The messages give the entry's position and version but leave the secret
    // out.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!SecurityClient::GetVersionWeight(keys[i].Version())) {
            error = "account.secret_keys entry " + std::to_string(i + 1) + ": version '" +
                    keys[i].Version() + "' is not major.minor.patch";
            return std::nullopt;
        }
        if (keys[i].Secret().empty()) {
            error = "account.secret_keys entry " + std::to_string(i + 1) + " has an empty secret";
            return std::nullopt;
        }
    }
    return keys;
}

// Looks only at presence: a setting with an invalid value still counts, and Load is what reports
// it.
bool AccountSettings::AnyGiven(const eng::DeploymentSettings& settings) {
    for (std::string_view key : {BASE_URL, GAME_ID, SECRET_KEYS, SIGNATURE_WORD, SIGNATURE_NUMBER,
                                 IV_POSITION, SUPPORT_EMAIL}) {
        if (settings.Find(key)) {
            return true;
        }
    }
    return false;
}

std::optional<AccountSettings> AccountSettings::Load(const eng::DeploymentSettings& settings,
                                                     Use use, std::string& error) {
    AccountSettings result;
    std::string problems;
    auto missing = [&](std::string_view key) {
        AddProblem(problems, "Missing deployment setting " + std::string(key));
    };

    if (auto url = settings.Find(BASE_URL)) {
        std::string_view text = Trim(*url);
        if (!text.empty() && text.back() == '/') {
            text.remove_suffix(1);
        }
        if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
            AddProblem(problems, std::string(BASE_URL) + " must start with http:// or https://");
        }
        result.BaseUrl = std::string(text);
    } else if (use == Use::Client) {
        missing(BASE_URL);
    }

    if (auto id = settings.Find(GAME_ID)) {
        auto value = ReadWhole(*id);
        // Read as 64 bits and range-checked before the cast, so 3000000000 is reported instead of
        // being narrowed to a different id.
        if (!value || *value < std::numeric_limits<int>::min() ||
            *value > std::numeric_limits<int>::max()) {
            AddProblem(problems, std::string(GAME_ID) + " is not a whole number");
        } else {
            result.GameId = static_cast<int>(*value);
        }
    } else {
        missing(GAME_ID);
    }

    if (auto keys = settings.Find(SECRET_KEYS)) {
        std::string keyError;
        if (auto parsed = ParseSecretKeys(*keys, keyError)) {
            result.SecretKeys = std::move(*parsed);
        } else {
            AddProblem(problems, keyError);
        }
    } else {
        missing(SECRET_KEYS);
    }

    if (auto word = settings.Find(SIGNATURE_WORD)) {
        // The value is not trimmed, so a surrounding space counts towards the length and makes the
        // word fail.
        if (word->size() != 5 || !IsAsciiLetters(*word)) {
            AddProblem(problems, std::string(SIGNATURE_WORD) + " must be 5 ASCII letters");
        }
        result.Scheme.SignatureWord = *word;
    } else {
        missing(SIGNATURE_WORD);
    }

    if (auto number = settings.Find(SIGNATURE_NUMBER)) {
        if (number->size() != 3 || !IsDigits(*number)) {
            AddProblem(problems,
                       std::string(SIGNATURE_NUMBER) + " must be 3 decimal digits, as a string");
        }
        result.Scheme.SignatureNumber = *number;
    } else {
        missing(SIGNATURE_NUMBER);
    }

    if (auto position = settings.Find(IV_POSITION)) {
        auto value = ReadWhole(*position);
        if (!value || *value < 0 || *value > 1024) {
            AddProblem(problems, std::string(IV_POSITION) + " is not a whole number from 0");
        } else {
            result.Scheme.IvPosition = static_cast<int>(*value);
        }
    } else {
        missing(IV_POSITION);
    }

    result.SupportEmail = settings.GetString(SUPPORT_EMAIL);

    // Fields filled from refused values are dropped here together with the rest of the result.
    if (!problems.empty()) {
        error = problems;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < result.SecretKeys.size(); ++i) {
        WarnAboutKey(i, result.SecretKeys[i], result.Scheme.IvPosition);
    }
    return result;
}

}  // namespace VelmoraID
