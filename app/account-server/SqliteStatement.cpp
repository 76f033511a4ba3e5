/*
 * Wraps one SQLite prepared statement for repeated use. A run goes through Start, then the Bind
 * calls, which can be chained, then either Run or a loop of Step that reads columns while it
 * returns true. SQLite errors from preparing, binding or stepping become DatabaseError.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

namespace AccountServer {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : _db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) !=
        SQLITE_OK) {
        throw DatabaseError(std::string("Cannot prepare statement: ") + sqlite3_errmsg(db));
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

SqliteStatement& SqliteStatement::Start() {
    sqlite3_reset(_statement);
    // sqlite3_reset keeps the old bindings; clearing them makes a parameter that is not bound
    // again NULL instead of a leftover value.
    sqlite3_clear_bindings(_statement);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before the
    // statement runs.
    if (sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        throw DatabaseError(std::string("Cannot bind: ") + sqlite3_errmsg(_db));
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK) {
        throw DatabaseError(std::string("Cannot bind: ") + sqlite3_errmsg(_db));
    }
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Copied before the reset, which may replace the connection's error message.
    std::string message = sqlite3_errmsg(_db);
    sqlite3_reset(_statement);
    throw DatabaseError("Statement failed: " + message);
}

void SqliteStatement::Run() {
    while (Step()) {
    }
    sqlite3_reset(_statement);
}

std::string SqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(_statement, column);
    // Asked for after the text, since sqlite3_column_text may convert the value and change its
    // size. SQL NULL becomes an empty string.
    int size = sqlite3_column_bytes(_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(_statement, column);
}

}  // namespace AccountServer
