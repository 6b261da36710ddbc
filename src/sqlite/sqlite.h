#pragma once

// The one door to SQLite: a connection and its statements, closed with
// their owners. Every failure is a corvanta::Error, whose message is
// SQLite's reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace corvanta::sqlite {

class Statement;

class Database {
 public:
  // kReadWrite makes the file when it is missing; kExisting does not, and
  // (unlike a read-only connection) leaves no log beside it when it closes.
  enum class Mode { kReadWrite, kExisting };
  // Opens the database at `path` (UTF-8).
  Database(const std::string& path, Mode mode);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Execute(std::string_view sql);
  Statement Prepare(std::string_view sql);
  // PRAGMA user_version: the schema's version, 0 for a new database.
  int UserVersion();
  // "ok", or what PRAGMA quick_check found.
  std::string QuickCheck();
  sqlite3* Handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;

  // Binds by position, from 1; each returns the statement for chaining.
  Statement& Bind(int at, std::int64_t value);
  Statement& Bind(int at, int value) { return Bind(at, static_cast<std::int64_t>(value)); }
  Statement& Bind(int at, double value);
  Statement& Bind(int at, std::string_view text);
  Statement& Bind(int at, const char* text) { return Bind(at, std::string_view(text)); }
  Statement& Bind(int at, const std::string& text) { return Bind(at, std::string_view(text)); }
  Statement& BindNull(int at);
  template <typename T>
  Statement& Bind(int at, const std::optional<T>& value) {
    return value ? Bind(at, *value) : BindNull(at);
  }
  // The next row: true while there is one.
  bool Step();
  // Runs it to its end, and makes it ready to run again.
  void Run();
  void Reset();

  bool IsNull(int column);
  std::int64_t Int(int column);
  double Real(int column);
  std::string Text(int column);

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::string sql_;
};

// Runs its statements as one transaction (BEGIN IMMEDIATE: the write lock
// first, so that two programs take turns rather than fail half-way); rolled
// back unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& db_;
  bool done_ = false;
};

// Whether the connection's last failure says the file is no database, or
// a damaged one (rather than busy, full or not to be written).
bool LastFailureIsDamage(Database& db);

}  // namespace corvanta::sqlite
