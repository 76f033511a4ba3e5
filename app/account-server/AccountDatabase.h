#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "SqliteStatement.h"

namespace AccountServer {

// The development service's store: accounts (password as a salted hash), sign-in sessions (the
// SHA-256 of each access token, never the token) and outstanding e-mail codes. Every query is a
// prepared statement with bound parameters. Methods throw DatabaseError. Not thread-safe.
class AccountDatabase {
  public:
    struct Account {
        std::int64_t Id = 0;
        std::string Mail;
        std::string Nickname;
        std::string PasswordHash;
        std::string MailHash;
    };
    struct Code {
        std::string Value;
        std::int64_t ExpiresAt = 0;
        std::int64_t Attempts = 0;
    };

    // Opens (creating if needed) the database file; ":memory:" keeps it in memory.
    static std::unique_ptr<AccountDatabase> Open(const std::string& path, std::string& error);
    ~AccountDatabase();

    // E-mail and nickname compare without regard to ASCII case.
    std::optional<Account> FindByMail(std::string_view mail);
    std::optional<Account> FindByNickname(std::string_view nickname);
    std::optional<Account> FindBySession(std::string_view tokenHash);
    // Nothing when the e-mail or nickname is taken.
    std::optional<std::int64_t> CreateAccount(std::string_view mail, std::string_view nickname,
                                              std::string_view passwordHash,
                                              std::string_view mailHash, std::int64_t now);
    void UpdatePassword(std::int64_t accountId, std::string_view passwordHash);

    void AddSession(std::string_view tokenHash, std::int64_t accountId, std::string_view ident,
                    std::int64_t now);
    void TouchSession(std::string_view tokenHash, std::int64_t now);
    void DeleteSession(std::string_view tokenHash);
    void DeleteSessionsOf(std::int64_t accountId);

    // One outstanding code per purpose and subject; a new one replaces the old.
    void PutCode(std::string_view purpose, std::string_view subject, std::string_view code,
                 std::int64_t expiresAt);
    std::optional<Code> FindCode(std::string_view purpose, std::string_view subject);
    void CountFailedAttempt(std::string_view purpose, std::string_view subject);
    void DeleteCode(std::string_view purpose, std::string_view subject);

  private:
    explicit AccountDatabase(::sqlite3* db);
    std::optional<Account> ReadAccount(SqliteStatement& statement);

    struct Closer {
        void operator()(::sqlite3* db) const;
    };
    // Declared first, so every statement is finalised before the connection closes.
    std::unique_ptr<::sqlite3, Closer> _db;
    std::unique_ptr<SqliteStatement> _findByMail;
    std::unique_ptr<SqliteStatement> _findByNickname;
    std::unique_ptr<SqliteStatement> _findBySession;
    std::unique_ptr<SqliteStatement> _insertAccount;
    std::unique_ptr<SqliteStatement> _updatePassword;
    std::unique_ptr<SqliteStatement> _insertSession;
    std::unique_ptr<SqliteStatement> _touchSession;
    std::unique_ptr<SqliteStatement> _deleteSession;
    std::unique_ptr<SqliteStatement> _deleteSessionsOf;
    std::unique_ptr<SqliteStatement> _putCode;
    std::unique_ptr<SqliteStatement> _findCode;
    std::unique_ptr<SqliteStatement> _failCode;
    std::unique_ptr<SqliteStatement> _deleteCode;
};

}  // namespace AccountServer
