/*
 * Builds the records that the account requests send. The builders, apart from StartPing, begin
 * with Signed, which sets the game id, the version and a seed computed from one subject string,
 * and then add their own fields. All of them are const and keep nothing between calls, so they can
 * be used in any order. The subject given to Signed matters: the seed is a hash over it, so
 * another text gives another seed.
 */
#include "account/net/RequestFactory.h"

#include "account/net/SecurityClient.h"
#include "account/net/TextValidator.h"

namespace VelmoraID {

RequestFactory::RequestFactory(const SecurityClient& security, int gameId, std::string appVersion)
    : _security(security), _gameId(gameId), _appVersion(std::move(appVersion)) {}

// Record must have the AuthAccountData fields and a default constructor. Of the record's content
// the seed covers only the subject, so fields set afterwards do not make it stale.
template <class Record>
Record RequestFactory::Signed(std::string_view subject) const {
    Record record;
    record.gmid = _gameId;
    record.gmver = _appVersion;
    record.seed = _security.GetSeed(subject);
    return record;
}

AuthorizationAccountData RequestFactory::Login(std::string_view lang, std::string_view typedLogin,
                                               std::string_view password, bool rememberMe,
                                               std::string_view ident) const {
    auto record = Signed<AuthorizationAccountData>(typedLogin);
    record.lang = lang;
    // The field not chosen stays an empty optional and goes out as JSON null. The seed was
    // computed from the typed text already, so it is the same in both branches.
    if (TextValidator::ValidateEmail(typedLogin)) {
        record.mail = std::string(typedLogin);
    } else {
        record.login = std::string(typedLogin);
    }
    // EncryptPassword can throw, and then no half-filled record reaches the caller.
    record.pf = _security.EncryptPassword(password);
    record.ident = ident;
    // Needs setting for false too, because the record's default is 1.
    record.is_remember = rememberMe ? 1 : 0;
    return record;
}

AccountMetaData RequestFactory::CheckUserMetaData(std::string_view lang, std::string_view nickname,
                                                  std::string_view email) const {
    // Nickname and e-mail are both sent, but only the e-mail is signed.
    auto record = Signed<AccountMetaData>(email);
    record.lang = lang;
    record.login = nickname;
    record.mail = email;
    return record;
}

CodeRequestData RequestFactory::VerificationCode(std::string_view lang,
                                                 std::string_view email) const {
    auto record = Signed<CodeRequestData>(email);
    record.lang = lang;
    record.mail = email;
    return record;
}

RegisterAccountData RequestFactory::RegisterAccount(std::string_view lang,
                                                    std::string_view nickname,
                                                    std::string_view email,
                                                    std::string_view password, int gameId,
                                                    std::string_view code, bool rememberMe,
                                                    std::string_view ident) const {
    auto record = Signed<RegisterAccountData>(email);
    // Must follow Signed, which has just stored the factory's own id. With a factory id of 3 and
    // gameId 7 the record carries 7, and the seed is unaffected because the id is not part of the
    // hashed text.
    record.gmid = gameId;
    record.lang = lang;
    record.login = nickname;
    record.mail = email;
    record.pf = _security.EncryptPassword(password);
    record.is_remember = rememberMe ? 1 : 0;
    record.ident = ident;
    record.code = code;
    return record;
}

RestorePasswordData RequestFactory::RestorePassword(std::string_view lang,
                                                    std::string_view typedLogin) const {
    auto record = Signed<RestorePasswordData>(typedLogin);
    record.lang = lang;
    if (TextValidator::ValidateEmail(typedLogin)) {
        record.mail = std::string(typedLogin);
    } else {
        record.login = std::string(typedLogin);
    }
    // Holds the typed text whichever of mail and login is null, and it is the same text the seed
    // was computed from.
    record.entry = typedLogin;
    return record;
}

RestorePasswordCodeData RequestFactory::RestorePasswordCheck(std::string_view lang,
                                                             std::string_view typedLogin,
                                                             std::string_view code) const {
    // No e-mail test is needed here, since this record has the single field entry for either kind
    // of login.
    auto record = Signed<RestorePasswordCodeData>(typedLogin);
    record.lang = lang;
    record.entry = typedLogin;
    record.code = code;
    return record;
}

RestoreNewPasswordData RequestFactory::RestorePasswordUpdate(std::string_view lang,
                                                             std::string_view typedLogin,
                                                             std::string_view newPassword,
                                                             std::string_view code) const {
    auto record = Signed<RestoreNewPasswordData>(typedLogin);
    record.lang = lang;
    record.entry = typedLogin;
    record.pf = _security.EncryptPassword(newPassword);
    record.code = code;
    return record;
}

LogoutData RequestFactory::Logout(std::string_view token, std::string_view ident,
                                  std::string_view mailHash) const {
    auto record = Signed<LogoutData>(mailHash);
    record.atoken = token;
    record.ident = ident;
    record.mhash = mailHash;
    return record;
}

PingData RequestFactory::Ping(std::string_view token, std::string_view mailHash,
                              std::optional<StringMap> data) const {
    auto record = Signed<PingData>(mailHash);
    record.atoken = token;
    // An empty optional stays distinct from an optional holding an empty map; only the first means
    // null.
    record.data = std::move(data);
    return record;
}

StartPingData RequestFactory::StartPing(std::optional<std::string_view> token,
                                        std::optional<std::string_view> mailHash) const {
    // Does not use Signed, because this record has no seed and its gmid is a string: id 12 becomes
    // the text "12".
    StartPingData record;
    // Token and mail hash are replaced independently, and only when absent. A token that is
    // present but empty is sent as empty text, not as "0".
    record.atoken = token ? std::string(*token) : std::string(GUEST);
    record.gmid = std::to_string(_gameId);
    record.gmver = _appVersion;
    record.mhash = mailHash ? std::string(*mailHash) : std::string(GUEST);
    return record;
}

}  // namespace VelmoraID
