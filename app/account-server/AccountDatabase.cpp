/*
 * Keeps accounts, sessions and e-mail codes in a SQLite database behind one connection and a fixed
 * set of prepared statements. Open() connects, creates missing tables and only then constructs the
 * object, because a statement can be prepared only when its tables exist. After that each query
 * method restarts its own statement, binds values by number, and either runs it or steps to a
 * single row that is copied into a plain struct. The statements are shared between calls, so a row
 * must be read out before its statement is used again.
 */
#include "AccountDatabase.h"

#include <sqlite3.h>

namespace AccountServer {
namespace {

// Schema set-up has no parameters; every statement with data below is prepared and bound.
constexpr const char* SCHEMA = R"sql(
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS accounts (
    id            INTEGER PRIMARY KEY,
    mail          TEXT NOT NULL UNIQUE COLLATE NOCASE,
    nickname      TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    mail_hash     TEXT NOT NULL,
    created_at    INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    ident      TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    last_seen  INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS codes (
    purpose    TEXT NOT NULL,
    subject    TEXT NOT NULL COLLATE NOCASE,
    code       TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    attempts   INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (purpose, subject)
);
)sql";

// ReadAccount() reads these by position, 0 for id up to 4 for mail_hash. A change of order here
// must also be made there and in the session query, which spells the columns out with its table
// alias.
constexpr const char* ACCOUNT_COLUMNS = "id, mail, nickname, password_hash, mail_hash";

std::unique_ptr<SqliteStatement> Prepare(sqlite3* db, const std::string& sql) {
    return std::make_unique<SqliteStatement>(db, sql);
}

}  // namespace

// Failure is a null pointer with the reason in error; on success error is left untouched. Tables
// that already exist stay as they are, since CREATE TABLE IF NOT EXISTS does not adapt one whose
// columns differ from SCHEMA.
std::unique_ptr<AccountDatabase> AccountDatabase::Open(const std::string& path,
                                                       std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it holds the message and
        // must still be closed. A null db means the handle itself could not be allocated, and
        // sqlite3_close() accepts null.
        error = "Cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return nullptr;
    }
    // SQLite allocates this text, so it is returned through sqlite3_free(). The connection is
    // still a bare pointer at this point and has to be closed by hand.
    char* message = nullptr;
    if (sqlite3_exec(db, SCHEMA, nullptr, nullptr, &message) != SQLITE_OK) {
        error = "Cannot set up the database " + path + ": " + (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    try {
        // The new object owns the connection from here on, also when a statement fails.
        return std::unique_ptr<AccountDatabase>(new AccountDatabase(db));
    } catch (const DatabaseError& e) {
        // The throwing constructor has already destroyed its finished members, _db last, so the
        // connection is closed by now and must not be closed again here.
        error = e.what();
        return nullptr;
    }
}

// Parameters are numbered by hand and the methods below bind by the same numbers. These need not
// follow the order in the SQL text: in the password update ?2 stands before ?1.
AccountDatabase::AccountDatabase(sqlite3* db) : _db(db) {
    std::string select = std::string("SELECT ") + ACCOUNT_COLUMNS + " FROM accounts ";
    _findByMail = Prepare(db, select + "WHERE mail = ?1");
    _findByNickname = Prepare(db, select + "WHERE nickname = ?1");
    _findBySession =
        Prepare(db,
                "SELECT a.id, a.mail, a.nickname, a.password_hash, a.mail_hash FROM sessions s "
                "JOIN accounts a ON a.id = s.account_id WHERE s.token_hash = ?1");
    // A taken mail or nickname makes this insert change nothing instead of failing;
    // CreateAccount() recognises that by the number of changed rows.
    _insertAccount = Prepare(db,
                             "INSERT INTO accounts (mail, nickname, password_hash, mail_hash, "
                             "created_at) VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT DO NOTHING");
    _updatePassword = Prepare(db, "UPDATE accounts SET password_hash = ?2 WHERE id = ?1");
    // ?4 is used twice, so a new session starts with last_seen equal to created_at.
    _insertSession = Prepare(db,
                             "INSERT INTO sessions (token_hash, account_id, ident, created_at, "
                             "last_seen) VALUES (?1, ?2, ?3, ?4, ?4)");
    _touchSession = Prepare(db, "UPDATE sessions SET last_seen = ?2 WHERE token_hash = ?1");
    _deleteSession = Prepare(db, "DELETE FROM sessions WHERE token_hash = ?1");
    _deleteSessionsOf = Prepare(db, "DELETE FROM sessions WHERE account_id = ?1");
    // A second code for the same purpose and subject overwrites the row and sets attempts back to
    // 0, so failures against the old code do not count against the new one.
    _putCode = Prepare(db,
                       "INSERT INTO codes (purpose, subject, code, expires_at, attempts) "
                       "VALUES (?1, ?2, ?3, ?4, 0) ON CONFLICT (purpose, subject) DO UPDATE "
                       "SET code = excluded.code, expires_at = excluded.expires_at, "
                       "attempts = 0");
    _findCode = Prepare(db,
                        "SELECT code, expires_at, attempts FROM codes WHERE purpose = ?1 AND "
                        "subject = ?2");
    _failCode = Prepare(db,
                        "UPDATE codes SET attempts = attempts + 1 WHERE purpose = ?1 AND "
                        "subject = ?2");
    _deleteCode = Prepare(db, "DELETE FROM codes WHERE purpose = ?1 AND subject = ?2");
}

AccountDatabase::~AccountDatabase() = default;

// sqlite3_close() refuses with SQLITE_BUSY while a prepared statement is alive, and the connection
// would then stay open. That is why the statements must be gone first.
void AccountDatabase::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

// Expects a statement that is started, bound and selects the columns of ACCOUNT_COLUMNS. A single
// step is enough, because each lookup goes by a unique column.
std::optional<AccountDatabase::Account> AccountDatabase::ReadAccount(SqliteStatement& statement) {
    if (!statement.Step()) {
        return std::nullopt;
    }
    Account account;
    account.Id = statement.Int(0);
    account.Mail = statement.Text(1);
    account.Nickname = statement.Text(2);
    account.PasswordHash = statement.Text(3);
    account.MailHash = statement.Text(4);
    // Restarted only once the fields are filled, because the row is gone when the statement starts
    // over.
    statement.Start();
    return account;
}

std::optional<AccountDatabase::Account> AccountDatabase::FindByMail(std::string_view mail) {
    return ReadAccount(_findByMail->Start().Bind(1, mail));
}

std::optional<AccountDatabase::Account> AccountDatabase::FindByNickname(std::string_view nickname) {
    return ReadAccount(_findByNickname->Start().Bind(1, nickname));
}

std::optional<AccountDatabase::Account> AccountDatabase::FindBySession(std::string_view tokenHash) {
    return ReadAccount(_findBySession->Start().Bind(1, tokenHash));
}

std::optional<std::int64_t> AccountDatabase::CreateAccount(std::string_view mail,
                                                           std::string_view nickname,
                                                           std::string_view passwordHash,
                                                           std::string_view mailHash,
                                                           std::int64_t now) {
    _insertAccount->Start()
        .Bind(1, mail)
        .Bind(2, nickname)
        .Bind(3, passwordHash)
        .Bind(4, mailHash)
        .Bind(5, now)
        .Run();
    // Must follow Run() directly, as it reports the latest write on this connection. When nothing
    // was inserted, the last rowid still belongs to an earlier insert, perhaps of a session, so it
    // may be read only after this check. accounts.id is an alias of the rowid, which makes that
    // value the account id.
    if (sqlite3_changes(_db.get()) == 0) {
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(_db.get());
}

void AccountDatabase::UpdatePassword(std::int64_t accountId, std::string_view passwordHash) {
    _updatePassword->Start().Bind(1, accountId).Bind(2, passwordHash).Run();
}

// accountId must name an existing account: SCHEMA turns foreign keys on, so SQLite refuses the row
// otherwise, as it does a token hash that is already stored.
void AccountDatabase::AddSession(std::string_view tokenHash, std::int64_t accountId,
                                 std::string_view ident, std::int64_t now) {
    _insertSession->Start().Bind(1, tokenHash).Bind(2, accountId).Bind(3, ident).Bind(4, now).Run();
}

// A hash without a session changes no row, and the caller is not told.
void AccountDatabase::TouchSession(std::string_view tokenHash, std::int64_t now) {
    _touchSession->Start().Bind(1, tokenHash).Bind(2, now).Run();
}

void AccountDatabase::DeleteSession(std::string_view tokenHash) {
    _deleteSession->Start().Bind(1, tokenHash).Run();
}

void AccountDatabase::DeleteSessionsOf(std::int64_t accountId) {
    _deleteSessionsOf->Start().Bind(1, accountId).Run();
}

void AccountDatabase::PutCode(std::string_view purpose, std::string_view subject,
                              std::string_view code, std::int64_t expiresAt) {
    _putCode->Start().Bind(1, purpose).Bind(2, subject).Bind(3, code).Bind(4, expiresAt).Run();
}

// Returns the row as stored, even when it has expired; judging time and attempts is left to the
// caller.
std::optional<AccountDatabase::Code> AccountDatabase::FindCode(std::string_view purpose,
                                                               std::string_view subject) {
    SqliteStatement& statement = _findCode->Start().Bind(1, purpose).Bind(2, subject);
    if (!statement.Step()) {
        return std::nullopt;
    }
    // The query's column order, code, expires_at, attempts, is also the member order of Code.
    Code code{statement.Text(0), statement.Int(1), statement.Int(2)};
    statement.Start();
    return code;
}

void AccountDatabase::CountFailedAttempt(std::string_view purpose, std::string_view subject) {
    _failCode->Start().Bind(1, purpose).Bind(2, subject).Run();
}

void AccountDatabase::DeleteCode(std::string_view purpose, std::string_view subject) {
    _deleteCode->Start().Bind(1, purpose).Bind(2, subject).Run();
}

}  // namespace AccountServer
