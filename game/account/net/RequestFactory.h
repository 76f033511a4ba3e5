#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/net/RequestRecords.h"

namespace VelmoraID {

class SecurityClient;

// Fills the request records exactly as the service expects: the common fields, the signature
// over the record's subject, encrypted passwords, and the `mail`/`login` choice by the e-mail
// rule (TextValidator). Used by the identity models and the ping service, and by tests that
// talk to the development service. The security client must outlive the factory.
class RequestFactory {
  public:
    // The value sent in place of token and mail hash when nobody is signed in
    // (UserProfile.GUEST).
    static constexpr std::string_view GUEST = "0";

    RequestFactory(const SecurityClient& security, int gameId, std::string appVersion);

    // The builders that encrypt a password throw ArgumentError as EncryptPassword does
    // ("Small text size!", "plainText"); the sender's reading rule turns that into a failed
    // request.
    AuthorizationAccountData Login(std::string_view lang, std::string_view typedLogin,
                                   std::string_view password, bool rememberMe,
                                   std::string_view ident) const;
    AccountMetaData CheckUserMetaData(std::string_view lang, std::string_view nickname,
                                      std::string_view email) const;
    CodeRequestData VerificationCode(std::string_view lang, std::string_view email) const;
    // gmid is `gameId` here: the registration model passes it in.
    RegisterAccountData RegisterAccount(std::string_view lang, std::string_view nickname,
                                        std::string_view email, std::string_view password,
                                        int gameId, std::string_view code, bool rememberMe,
                                        std::string_view ident) const;
    RestorePasswordData RestorePassword(std::string_view lang, std::string_view typedLogin) const;
    RestorePasswordCodeData RestorePasswordCheck(std::string_view lang, std::string_view typedLogin,
                                                 std::string_view code) const;
    RestoreNewPasswordData RestorePasswordUpdate(std::string_view lang, std::string_view typedLogin,
                                                 std::string_view newPassword,
                                                 std::string_view code) const;
    LogoutData Logout(std::string_view token, std::string_view ident,
                      std::string_view mailHash) const;
    PingData Ping(std::string_view token, std::string_view mailHash,
                  std::optional<StringMap> data) const;
    // Token and mail hash of the signed-in user, or nothing for a guest ("0" and "0").
    StartPingData StartPing(std::optional<std::string_view> token,
                            std::optional<std::string_view> mailHash) const;

  private:
    template <class Record>
    Record Signed(std::string_view subject) const;

    const SecurityClient& _security;
    int _gameId;
    std::string _appVersion;
};

}  // namespace VelmoraID
