#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace AccountServer {

// Any failure of the database; the service answers it with InternalError (301).
class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One prepared statement, prepared once and reused. Parameters are bound, never spliced into
// the SQL text. Not thread-safe: the service serialises all database work.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Resets the statement and clears earlier bindings; call before binding a new run.
    SqliteStatement& Start();
    // Parameters count from 1, as in SQLite.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t value);

    // Steps once: true when a row is ready, false when done. Throws DatabaseError.
    bool Step();
    // Runs a statement without result rows. Throws DatabaseError (also for a constraint).
    void Run();

    std::string Text(int column) const;
    std::int64_t Int(int column) const;

  private:
    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace AccountServer
