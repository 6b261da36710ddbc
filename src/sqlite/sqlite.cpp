/*
 * Wraps SQLite's C calls so that destructors release connections and statements, and a failed
 * open, prepare, bind or step throws an Error with SQLite's reason. A Database prepares
 * Statements, which keep its raw connection pointer for their messages, so they are to be used
 * while it lives. A Transaction begins when it is built and rolls back in its destructor unless
 * Commit succeeded.
 */
#include "sqlite/sqlite.h"

#include <sqlite3.h>

#include "core/error.h"

namespace corvanta::sqlite {
namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  const char* why = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  throw Error(std::string(what) + ": " + why);
}

}  // namespace

Database::Database(const std::string& path, Mode mode) {
  const int flags =
      mode == Mode::kExisting ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use one
  // Database at the same time.
  if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open can still leave a handle, which holds the reason. It is closed here because
    // the destructor does not run when a constructor throws.
    sqlite3_close(db_);
    db_ = nullptr;
    throw Error("cannot open " + path + ": " + why);
  }
  sqlite3_extended_result_codes(db_, 0);
}

// With close_v2, a statement still open delays the real closing until it is finalized.
Database::~Database() { sqlite3_close_v2(db_); }

void Database::Execute(std::string_view sql) {
  char* message = nullptr;
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string why = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw Error(why);
  }
}

Statement Database::Prepare(std::string_view sql) { return Statement(db_, sql); }

int Database::UserVersion() {
  Statement s = Prepare("PRAGMA user_version");
  return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

std::string Database::QuickCheck() {
  Statement s = Prepare("PRAGMA quick_check");
  std::string found;
  while (s.Step()) {
    const std::string line = s.Text(0);
    if (line == "ok") continue;
    found += (found.empty() ? "" : "; ") + line;
  }
  return found.empty() ? "ok" : found;
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
  if (sqlite3_prepare_v2(db_, sql_.data(), static_cast<int>(sql_.size()), &statement_, nullptr) !=
      SQLITE_OK) {
    Fail(db_, "cannot prepare " + sql_);
  }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(other.statement_), sql_(std::move(other.sql_)) {
  // Finalizing null does nothing, so only the new owner releases the statement.
  other.statement_ = nullptr;
}

Statement& Statement::Bind(int at, std::int64_t value) {
  if (sqlite3_bind_int64(statement_, at, value) != SQLITE_OK) Fail(db_, "cannot bind");
  return *this;
}

Statement& Statement::Bind(int at, double value) {
  if (sqlite3_bind_double(statement_, at, value) != SQLITE_OK) Fail(db_, "cannot bind");
  return *this;
}

Statement& Statement::Bind(int at, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may be gone before Step.
  if (sqlite3_bind_text64(statement_, at, text.data(), text.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK) {
    Fail(db_, "cannot bind");
  }
  return *this;
}

Statement& Statement::BindNull(int at) {
  if (sqlite3_bind_null(statement_, at) != SQLITE_OK) Fail(db_, "cannot bind");
  return *this;
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // The statement is ready again for a try after this failure.
  const std::string why = sqlite3_errmsg(db_);
  sqlite3_reset(statement_);
  throw Error(why);
}

void Statement::Run() {
  while (Step()) {
  }
  Reset();
}

// Drops the bindings too: each value must be bound again before the next run, or it counts as
// NULL.
void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

bool Statement::IsNull(int column) {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}
std::int64_t Statement::Int(int column) { return sqlite3_column_int64(statement_, column); }
double Statement::Real(int column) { return sqlite3_column_double(statement_, column); }
std::string Statement::Text(int column) {
  // The text is fetched before its size, since fetching may convert the value and the size must be
  // that of the result. NULL reads as an empty string; IsNull tells the two apart.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text != nullptr
             ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
             : std::string();
}

Transaction::Transaction(Database& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (done_) return;
  try {
    db_.Execute("ROLLBACK");
  } catch (const Error&) {
    // SQLite rolled back by itself (a full disk, an I/O error).
  }
}

void Transaction::Commit() {
  db_.Execute("COMMIT");
  // Set only after COMMIT went through; if it throws, the destructor still rolls back.
  done_ = true;
}

bool LastFailureIsDamage(Database& db) {
  // The low byte is the primary code: 267, a kind of SQLITE_CORRUPT, gives 11. Ask right after the
  // failure, as a later call on the connection replaces the code.
  const int code = sqlite3_errcode(db.Handle()) & 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

}  // namespace corvanta::sqlite
