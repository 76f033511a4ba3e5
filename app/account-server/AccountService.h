#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "account/net/AccountSettings.h"
#include "account/net/ErrorCode.h"

namespace AccountServer {

class AccountDatabase;

// The account service's behaviour for the ten endpoints, independent of HTTP: a
// path and a form-escaped JSON body in, a status and a JSON body out. Replies are 200 with the
// endpoint's reply record, or 400 with an error record; an unknown path is 404.
// Signatures and encrypted passwords are checked with the key that the request's `gmver`
// selects from the same deployment settings as the game's. Thread-safe: one request at a time.
class AccountService {
  public:
    struct Reply {
        int Status = 200;
        std::string Body;
    };
    struct Options {
        // Answer every request with the maintenance refusal (400, errorcode 300).
        bool Maintenance = false;
        // The end of maintenance sent as retry_after (seconds since 1970-01-01 00:00 UTC).
        std::int64_t RetryAfter = 0;
        // The `data` map of every ping reply.
        std::map<std::string, std::string> PingData;
        // How long an e-mail code stays valid, and how many wrong tries it survives.
        std::int64_t CodeLifetimeSeconds = 15 * 60;
        int CodeAttempts = 5;
    };
    // Seconds since 1970-01-01 00:00 UTC.
    using Clock = std::function<std::int64_t()>;

    AccountService(VelmoraID::AccountSettings settings, AccountDatabase& database, Options options,
                   Clock clock);

    Reply Handle(std::string_view path, std::string_view formBody);

  private:
    Reply Dispatch(std::string_view path, const std::string& json);
    Reply Login(const std::string& json);
    Reply CheckUserMetaData(const std::string& json);
    Reply VerificationCode(const std::string& json);
    Reply RegisterAccount(const std::string& json);
    Reply RestorePassword(const std::string& json);
    Reply RestorePasswordCheck(const std::string& json);
    Reply RestorePasswordUpdate(const std::string& json);
    Reply Logout(const std::string& json);
    Reply PingStart(const std::string& json);
    Reply PingLive(const std::string& json);

    // Checks gmid, gmver and the signature over `subject`; on success leaves the security client
    // of the request's app version in `security`.
    std::optional<Reply> CheckSigned(std::int32_t gmid, const std::string& gmver,
                                     const std::string& seed, std::string_view subject,
                                     std::optional<VelmoraID::SecurityClient>& security) const;
    // Nothing when the code matches; else counts the try and gives the CodeInvalid refusal.
    std::optional<Reply> CheckCode(std::string_view purpose, std::string_view subject,
                                   std::string_view code);
    std::string IssueCode(std::string_view purpose, std::string_view subject);
    std::string OpenSession(std::int64_t accountId, std::string_view ident);
    std::string PingReply(bool user) const;

    struct NamedText {
        const char* Field;  // as the refusal names it: "e-mail", "nickname", "typed login"
        std::string_view Text;
    };
    // Nothing when every text may name a person or an address (NameText); else the refusal of
    // the first that may not.
    static std::optional<Reply> CheckNames(std::initializer_list<NamedText> texts);
    static Reply Refuse(VelmoraID::ErrorCode code, std::string_view message);
    static Reply Ok(std::string body) { return {200, std::move(body)}; }

    VelmoraID::AccountSettings _settings;
    AccountDatabase& _database;
    Options _options;
    Clock _clock;
    std::mutex _mutex;
};

}  // namespace AccountServer
