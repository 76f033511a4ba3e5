#include "AccountService.h"

#include <nlohmann/json.hpp>

#include "AccountDatabase.h"
#include "LogText.h"
#include "NameText.h"
#include "PasswordHasher.h"
#include "account/net/FormEncoding.h"
#include "account/net/ReplyRecords.h"
#include "account/net/RequestErrorResult.h"
#include "account/net/RequestRecords.h"
#include "account/net/SecurityClient.h"
#include "account/net/TextValidator.h"
#include "account/net/WebApiConfig.h"
#include "core/Log.h"

namespace AccountServer {
namespace {

using VelmoraID::ErrorCode;
using VelmoraID::SecurityClient;
using VelmoraID::TextValidator;
using VelmoraID::WebApiConfig;

// The purpose keeps the two kinds of code apart, so a registration code cannot reset a password.
// Their subjects differ too: the e-mail for registration, the account id as text for recovery.
constexpr std::string_view PURPOSE_REGISTER = "register";
constexpr std::string_view PURPOSE_RECOVER = "recover";
// A start ping with this value as both token and mail hash is taken as a guest's, without a
// session lookup.
constexpr std::string_view GUEST = "0";

// Accepts exactly 40 characters, each a digit or a to f. Upper-case A to F is refused, as is an
// empty text.
bool IsIdent(std::string_view ident) {
    if (ident.size() != 40) {
        return false;
    }
    for (char c : ident) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The database is held by reference, so it must outlive the service. The clock must count in
// seconds, since CodeLifetimeSeconds is added to its value.
AccountService::AccountService(VelmoraID::AccountSettings settings, AccountDatabase& database,
                               Options options, Clock clock)
    : _settings(std::move(settings)),
      _database(database),
      _options(std::move(options)),
      _clock(std::move(clock)) {}

// Refusals built here share status 400; the client tells them apart by the error code in the body.
AccountService::Reply AccountService::Refuse(ErrorCode code, std::string_view message) {
    return {400, VelmoraID::RequestErrorResult(code, std::string(message)).ToJsonText()};
}

std::optional<AccountService::Reply> AccountService::CheckNames(
    std::initializer_list<NamedText> texts) {
    for (const NamedText& named : texts) {
        if (auto flaw = NameText::Flaw(named.Text)) {
            const std::string field(named.Field);
            LogText::Info("Refused the " + field + " \"" + std::string(named.Text) +
                          "\": " + *flaw);
            return Refuse(ErrorCode::UserdataFormatInvalid, "The " + field + " " + *flaw);
        }
    }
    return std::nullopt;
}

// The lock is held for the whole request, because AccountDatabase allows one caller at a time. It
// also joins each check to the write that follows: two registrations with the same code cannot
// both pass CheckCode() before one of them deletes it. The private methods rely on being called
// under this lock.
AccountService::Reply AccountService::Handle(std::string_view path, std::string_view formBody) {
    std::lock_guard lock(_mutex);
    // Tested before the body is looked at, so during maintenance even a malformed request gets
    // this answer. The JSON is put together here because Refuse() has no place for retry_after.
    if (_options.Maintenance) {
        nlohmann::ordered_json refusal;
        refusal["errorcode"] = static_cast<int>(ErrorCode::Maintenance);
        refusal["message"] = "Technical work is in progress";
        refusal["retry_after"] = _options.RetryAfter;
        return {400, refusal.dump()};
    }
    auto json = VelmoraID::FormEncoding::Unescape(formBody);
    if (!json) {
        return Refuse(ErrorCode::RequestInvalid, "The request body is not form-encoded");
    }
    // The exception text goes to the log only; the client sees the same general error for both
    // kinds.
    try {
        return Dispatch(path, *json);
    } catch (const DatabaseError& e) {
        LogText::Error(std::string("Database failure: ") + e.what());
        return Refuse(ErrorCode::InternalError, "Internal error");
    } catch (const std::exception& e) {
        LogText::Error(std::string("Request failure: ") + e.what());
        return Refuse(ErrorCode::InternalError, "Internal error");
    }
}

// Paths are compared exactly. AccountHttpServer registers its own list of the same ten paths, so a
// new endpoint has to be added in both places.
AccountService::Reply AccountService::Dispatch(std::string_view path, const std::string& json) {
    if (path == WebApiConfig::LOGIN) {
        return Login(json);
    }
    if (path == WebApiConfig::CHECK_USER_META_DATA) {
        return CheckUserMetaData(json);
    }
    if (path == WebApiConfig::VERIFICATION_CODE) {
        return VerificationCode(json);
    }
    if (path == WebApiConfig::REGISTER) {
        return RegisterAccount(json);
    }
    if (path == WebApiConfig::RESTORE_PASSWORD) {
        return RestorePassword(json);
    }
    if (path == WebApiConfig::RESTORE_PASSWORD_CHECK) {
        return RestorePasswordCheck(json);
    }
    if (path == WebApiConfig::RESTORE_PASSWORD_UPDATE) {
        return RestorePasswordUpdate(json);
    }
    if (path == WebApiConfig::LOGOUT) {
        return Logout(json);
    }
    if (path == WebApiConfig::PING_START) {
        return PingStart(json);
    }
    if (path == WebApiConfig::PING_LIVE) {
        return PingLive(json);
    }
    // Refuse() is fixed at 400, so the 404 is assembled here.
    return {
        404,
        VelmoraID::RequestErrorResult(ErrorCode::RequestInvalid, "Unknown endpoint").ToJsonText()};
}

// Returns nothing when the request passes and a finished refusal otherwise, so callers simply hand
// on what they get. The subject is the text the client signed, which differs by endpoint: e-mail,
// nickname, entry or mail hash. On success security is filled and can decrypt the password of the
// same request.
std::optional<AccountService::Reply> AccountService::CheckSigned(
    std::int32_t gmid, const std::string& gmver, const std::string& seed, std::string_view subject,
    std::optional<SecurityClient>& security) const {
    if (gmid != _settings.GameId) {
        return Refuse(ErrorCode::RequestInvalid, "Unknown game");
    }
    if (gmver.empty() || seed.empty()) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    std::string error;
    security = SecurityClient::Create(_settings.SecretKeys, gmver, _settings.Scheme, error);
    // The reason in error is not passed on; a gmver for which no client can be created is reported
    // as an unknown version.
    if (!security) {
        return Refuse(ErrorCode::RequestInvalid, "Unknown app version");
    }
    // The seed is computed anew from the subject and must equal the one sent, so a subject altered
    // after signing is refused.
    if (!PasswordHasher::SameText(security->GetSeed(subject), seed)) {
        return Refuse(ErrorCode::RequestInvalidSignature, "Invalid signature");
    }
    return std::nullopt;
}

// A match does not use the code up. The callers delete it after their own work has succeeded, and
// RestorePasswordCheck() leaves it in place for the update that follows. Missing, expired and
// wrong codes get the same reply.
std::optional<AccountService::Reply> AccountService::CheckCode(std::string_view purpose,
                                                               std::string_view subject,
                                                               std::string_view code) {
    auto stored = _database.FindCode(purpose, subject);
    // The moment of expiry still counts as valid: a code put at 1000 with a lifetime of 600 is
    // accepted at 1600 and refused at 1601.
    if (!stored || stored->ExpiresAt < _clock()) {
        return Refuse(ErrorCode::CodeInvalid, "The code is not valid");
    }
    if (!PasswordHasher::SameText(stored->Value, code)) {
        // Attempts holds the failures before this one. With CodeAttempts at 3, the first two wrong
        // codes raise it to 1 and 2; the third finds 2, and 2 + 1 reaches the limit, so the code
        // is deleted and even the right one fails from then on.
        if (stored->Attempts + 1 >= _options.CodeAttempts) {
            _database.DeleteCode(purpose, subject);
        } else {
            _database.CountFailedAttempt(purpose, subject);
        }
        return Refuse(ErrorCode::CodeInvalid, "The code is not valid");
    }
    return std::nullopt;
}

// Replaces an outstanding code for the same purpose and subject, so only the latest one works,
// with a fresh lifetime and no failed attempts.
std::string AccountService::IssueCode(std::string_view purpose, std::string_view subject) {
    std::string code = PasswordHasher::NewCode();
    _database.PutCode(purpose, subject, code, _clock() + _options.CodeLifetimeSeconds);
    return code;
}

// Only the hash is stored, so the returned token cannot be read back later and must reach the
// client in this reply. Other sessions of the account stay open.
std::string AccountService::OpenSession(std::int64_t accountId, std::string_view ident) {
    std::string token = PasswordHasher::NewToken();
    _database.AddSession(PasswordHasher::TokenHash(token), accountId, ident, _clock());
    return token;
}

// The data part comes from the options and is the same for guests and signed-in players; only the
// user flag differs.
std::string AccountService::PingReply(bool user) const {
    VelmoraID::PingResult reply;
    reply.data = _options.PingData;
    reply.result = "ok";
    reply.user = user;
    return reply.ToJsonText();
}

AccountService::Reply AccountService::Login(const std::string& json) {
    std::string error;
    auto request = VelmoraID::AuthorizationAccountData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    if ((!request->mail && !request->login) || (request->mail && request->login)) {
        return Refuse(ErrorCode::EmptyParameters, "Give either mail or login");
    }
    const std::string& typed = request->mail ? *request->mail : *request->login;
    if (typed.empty() || request->pf.empty() || request->ident.empty()) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    std::optional<SecurityClient> security;
    if (auto refusal = CheckSigned(request->gmid, request->gmver, request->seed, typed, security)) {
        return *refusal;
    }
    if (auto refusal = CheckNames({{request->mail ? "e-mail" : "nickname", typed}})) {
        return *refusal;
    }
    if (!IsIdent(request->ident)) {
        return Refuse(ErrorCode::UserdataFormatInvalid, "Invalid device identity");
    }
    auto account = request->mail ? _database.FindByMail(typed) : _database.FindByNickname(typed);
    if (!account) {
        return request->mail ? Refuse(ErrorCode::MailNotFound, "No account with this e-mail")
                             : Refuse(ErrorCode::NickNotFound, "No account with this nickname");
    }
    auto password = security->DecryptPassword(request->pf);
    if (!password) {
        return Refuse(ErrorCode::RequestInvalid, "The password cannot be read");
    }
    if (!PasswordHasher::Verify(*password, account->PasswordHash)) {
        return Refuse(ErrorCode::PasswordIncorrect, "Wrong password");
    }
    VelmoraID::AccountLoginResult reply;
    reply.result = "ok";
    reply.atoken = OpenSession(account->Id, request->ident);
    reply.mhash = account->MailHash;
    reply.login = account->Nickname;
    LogText::Info("Signed in: " + account->Nickname);
    return Ok(reply.ToJsonText());
}

AccountService::Reply AccountService::CheckUserMetaData(const std::string& json) {
    std::string error;
    auto request = VelmoraID::AccountMetaData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    if (request->mail.empty() || request->login.empty()) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    std::optional<SecurityClient> security;
    if (auto refusal =
            CheckSigned(request->gmid, request->gmver, request->seed, request->mail, security)) {
        return *refusal;
    }
    if (auto refusal = CheckNames({{"e-mail", request->mail}, {"nickname", request->login}})) {
        return *refusal;
    }
    if (!TextValidator::ValidateEmail(request->mail) ||
        !TextValidator::ValidateNickname(request->login)) {
        return Refuse(ErrorCode::UserdataFormatInvalid, "E-mail or nickname is not valid");
    }
    if (_database.FindByMail(request->mail)) {
        return Refuse(ErrorCode::MailUsed, "This e-mail is already registered");
    }
    if (_database.FindByNickname(request->login)) {
        return Refuse(ErrorCode::NickUsed, "This nickname is already taken");
    }
    return Ok(VelmoraID::RequestOkResult{"ok"}.ToJsonText());
}

AccountService::Reply AccountService::VerificationCode(const std::string& json) {
    std::string error;
    auto request = VelmoraID::CodeRequestData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    if (request->mail.empty()) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    std::optional<SecurityClient> security;
    if (auto refusal =
            CheckSigned(request->gmid, request->gmver, request->seed, request->mail, security)) {
        return *refusal;
    }
    if (auto refusal = CheckNames({{"e-mail", request->mail}})) {
        return *refusal;
    }
    if (!TextValidator::ValidateEmail(request->mail)) {
        return Refuse(ErrorCode::UserdataFormatInvalid, "E-mail is not valid");
    }
    if (_database.FindByMail(request->mail)) {
        return Refuse(ErrorCode::MailUsed, "This e-mail is already registered");
    }
    std::string code = IssueCode(PURPOSE_REGISTER, request->mail);
    // The development service mails nothing: the code goes to its log.
    LogText::Info("Verification code for " + request->mail + ": " + code);
    return Ok(VelmoraID::RequestOkResult{"ok"}.ToJsonText());
}

AccountService::Reply AccountService::RegisterAccount(const std::string& json) {
    std::string error;
    auto request = VelmoraID::RegisterAccountData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    if (request->mail.empty() || request->login.empty() || request->pf.empty() ||
        request->ident.empty() || request->code.empty()) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    std::optional<SecurityClient> security;
    if (auto refusal =
            CheckSigned(request->gmid, request->gmver, request->seed, request->mail, security)) {
        return *refusal;
    }
    if (auto refusal = CheckNames({{"e-mail", request->mail}, {"nickname", request->login}})) {
        return *refusal;
    }
    if (!TextValidator::ValidateEmail(request->mail) ||
        !TextValidator::ValidateNickname(request->login) || !IsIdent(request->ident)) {
        return Refuse(ErrorCode::UserdataFormatInvalid, "Account data is not valid");
    }
    if (_database.FindByMail(request->mail)) {
        return Refuse(ErrorCode::MailUsed, "This e-mail is already registered");
    }
    if (_database.FindByNickname(request->login)) {
        return Refuse(ErrorCode::NickUsed, "This nickname is already taken");
    }
    if (auto refusal = CheckCode(PURPOSE_REGISTER, request->mail, request->code)) {
        return *refusal;
    }
    auto password = security->DecryptPassword(request->pf);
    if (!password) {
        return Refuse(ErrorCode::RequestInvalid, "The password cannot be read");
    }
    if (!TextValidator::ValidatePassword(*password)) {
        return Refuse(ErrorCode::UserdataFormatInvalid, "The password does not meet the rules");
    }
    auto accountId =
        _database.CreateAccount(request->mail, request->login, PasswordHasher::Hash(*password),
                                SecurityClient::Hash(request->mail), _clock());
    if (!accountId) {
        return Refuse(ErrorCode::MailUsed, "This e-mail is already registered");
    }
    _database.DeleteCode(PURPOSE_REGISTER, request->mail);
    VelmoraID::AccountResult reply;
    reply.result = "ok";
    reply.atoken = OpenSession(*accountId, request->ident);
    LogText::Info("Account created: " + request->login);
    return Ok(reply.ToJsonText());
}

AccountService::Reply AccountService::RestorePassword(const std::string& json) {
    std::string error;
    auto request = VelmoraID::RestorePasswordData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    if (request->entry.empty() || (!request->mail && !request->login)) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    std::optional<SecurityClient> security;
    if (auto refusal =
            CheckSigned(request->gmid, request->gmver, request->seed, request->entry, security)) {
        return *refusal;
    }
    const std::string& typed = request->mail ? *request->mail : *request->login;
    if (auto refusal = CheckNames(
            {{"typed login", request->entry}, {request->mail ? "e-mail" : "nickname", typed}})) {
        return *refusal;
    }
    if (typed != request->entry) {
        return Refuse(ErrorCode::RequestInvalid, "entry differs from mail or login");
    }
    auto account = request->mail ? _database.FindByMail(typed) : _database.FindByNickname(typed);
    if (!account) {
        return request->mail ? Refuse(ErrorCode::MailNotFound, "No account with this e-mail")
                             : Refuse(ErrorCode::NickNotFound, "No account with this nickname");
    }
    std::string code = IssueCode(PURPOSE_RECOVER, std::to_string(account->Id));
    LogText::Info("Password recovery code for " + account->Mail + ": " + code);
    return Ok(VelmoraID::RequestOkResult{"ok"}.ToJsonText());
}

AccountService::Reply AccountService::RestorePasswordCheck(const std::string& json) {
    std::string error;
    auto request = VelmoraID::RestorePasswordCodeData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    if (request->entry.empty() || request->code.empty()) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    std::optional<SecurityClient> security;
    if (auto refusal =
            CheckSigned(request->gmid, request->gmver, request->seed, request->entry, security)) {
        return *refusal;
    }
    if (auto refusal = CheckNames({{"typed login", request->entry}})) {
        return *refusal;
    }
    bool byMail = TextValidator::ValidateEmail(request->entry);
    auto account =
        byMail ? _database.FindByMail(request->entry) : _database.FindByNickname(request->entry);
    if (!account) {
        return byMail ? Refuse(ErrorCode::MailNotFound, "No account with this e-mail")
                      : Refuse(ErrorCode::NickNotFound, "No account with this nickname");
    }
    if (auto refusal = CheckCode(PURPOSE_RECOVER, std::to_string(account->Id), request->code)) {
        return *refusal;
    }
    return Ok(VelmoraID::RequestOkResult{"ok"}.ToJsonText());
}

AccountService::Reply AccountService::RestorePasswordUpdate(const std::string& json) {
    std::string error;
    auto request = VelmoraID::RestoreNewPasswordData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    if (request->entry.empty() || request->pf.empty() || request->code.empty()) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    std::optional<SecurityClient> security;
    if (auto refusal =
            CheckSigned(request->gmid, request->gmver, request->seed, request->entry, security)) {
        return *refusal;
    }
    if (auto refusal = CheckNames({{"typed login", request->entry}})) {
        return *refusal;
    }
    bool byMail = TextValidator::ValidateEmail(request->entry);
    auto account =
        byMail ? _database.FindByMail(request->entry) : _database.FindByNickname(request->entry);
    if (!account) {
        return byMail ? Refuse(ErrorCode::MailNotFound, "No account with this e-mail")
                      : Refuse(ErrorCode::NickNotFound, "No account with this nickname");
    }
    std::string subject = std::to_string(account->Id);
    if (auto refusal = CheckCode(PURPOSE_RECOVER, subject, request->code)) {
        return *refusal;
    }
    auto password = security->DecryptPassword(request->pf);
    if (!password) {
        return Refuse(ErrorCode::RequestInvalid, "The password cannot be read");
    }
    if (!TextValidator::ValidatePassword(*password)) {
        return Refuse(ErrorCode::UserdataFormatInvalid, "The password does not meet the rules");
    }
    _database.UpdatePassword(account->Id, PasswordHasher::Hash(*password));
    _database.DeleteCode(PURPOSE_RECOVER, subject);
    // A new password signs every device out.
    _database.DeleteSessionsOf(account->Id);
    LogText::Info("Password changed: " + account->Nickname);
    return Ok(VelmoraID::RequestOkResult{"ok"}.ToJsonText());
}

// Ends the one session that the token names; sessions of the same account on other devices go on.
AccountService::Reply AccountService::Logout(const std::string& json) {
    std::string error;
    auto request = VelmoraID::LogoutData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    if (request->atoken.empty() || request->mhash.empty() || request->ident.empty()) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    std::optional<SecurityClient> security;
    if (auto refusal =
            CheckSigned(request->gmid, request->gmver, request->seed, request->mhash, security)) {
        return *refusal;
    }
    std::string tokenHash = PasswordHasher::TokenHash(request->atoken);
    auto account = _database.FindBySession(tokenHash);
    // The signature was made over the mail hash the client sent, so that hash must also belong to
    // the account behind the token. Otherwise a request signed for one account could name a
    // session of another.
    if (!account || !PasswordHasher::SameText(account->MailHash, request->mhash)) {
        return Refuse(ErrorCode::AtokenInvalid, "The access token is not valid");
    }
    _database.DeleteSession(tokenHash);
    LogText::Info("Signed out: " + account->Nickname);
    return Ok(VelmoraID::RequestOkResult{"ok"}.ToJsonText());
}

// The start ping carries no signature check and also serves guests. Only the game and version are
// tested, and the reply says whether the session was recognised.
AccountService::Reply AccountService::PingStart(const std::string& json) {
    std::string error;
    auto request = VelmoraID::StartPingData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    // In this record gmid is text, so the configured number is turned into text as well. The match
    // is literal: for game 7, "07" is refused.
    if (request->gmid != std::to_string(_settings.GameId)) {
        return Refuse(ErrorCode::RequestInvalid, "Unknown game");
    }
    if (!SecurityClient::GetVersionWeight(request->gmver)) {
        return Refuse(ErrorCode::RequestInvalid, "Unknown app version");
    }
    bool user = false;
    // A guest sends the guest value in both fields; if either differs, the pair is looked up as a
    // session.
    if (request->atoken != GUEST || request->mhash != GUEST) {
        // A stale token is no error for a start ping: the player simply counts as a guest.
        std::string tokenHash = PasswordHasher::TokenHash(request->atoken);
        auto account = _database.FindBySession(tokenHash);
        // Token and mail hash must name the same account; only then is the session touched and the
        // player counted as signed in.
        if (account && PasswordHasher::SameText(account->MailHash, request->mhash)) {
            _database.TouchSession(tokenHash, _clock());
            user = true;
            LogText::Info("Start ping: " + account->Nickname);
        }
    }
    if (!user) {
        LogText::Info("Start ping: guest");
    }
    return Ok(PingReply(user));
}

// Keeps a session's last_seen current while the player is active. Unlike the start ping, an
// unknown token is an error here, which tells the client that its session has ended.
AccountService::Reply AccountService::PingLive(const std::string& json) {
    std::string error;
    auto request = VelmoraID::PingData::Parse(json, error);
    if (!request) {
        return Refuse(ErrorCode::RequestInvalid, "Request invalid");
    }
    if (request->atoken.empty()) {
        return Refuse(ErrorCode::EmptyParameters, "Empty parameters");
    }
    // The session is looked up before the signature is checked, the reverse of the other handlers,
    // because the signed text is not in the request and has to come from the account.
    std::string tokenHash = PasswordHasher::TokenHash(request->atoken);
    auto account = _database.FindBySession(tokenHash);
    if (!account) {
        return Refuse(ErrorCode::AtokenInvalid, "The access token is not valid");
    }
    // The activity ping is signed over the user's mail hash, which the token names.
    std::optional<SecurityClient> security;
    if (auto refusal = CheckSigned(request->gmid, request->gmver, request->seed, account->MailHash,
                                   security)) {
        return *refusal;
    }
    // Touched only after the signature has passed, so a refused ping leaves last_seen as it was.
    _database.TouchSession(tokenHash, _clock());
    LogText::Info("Activity ping: " + account->Nickname);
    return Ok(PingReply(true));
}

}  // namespace AccountServer
