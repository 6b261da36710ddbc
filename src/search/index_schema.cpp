#include "search/index_schema.h"

#include <sqlite3.h>

#include "core/error.h"
#include "platform/files.h"
#include "platform/fold.h"
#include "search/tokenizer.h"

namespace corvanta::search {
namespace {

// Letters whose folding the platform's tables may change between
// versions: an index folded otherwise than the query would be is made anew.
std::string Folding() {
  return platform::Fold(
      "\u00c9tude Stra\u00dfe \u0130stanbul \u01c4 \ufb01 \uff21 \u03a9\u0301 \u0401 \u0104 "
      "\u1e9e \u2160 \u00bd \u05d0 \u3042");
}

// lessons: one row for each lesson held (by its key: its page and title)
// with what tells its files unchanged; parts: its title, chapters and
// notes one by one, for saying where it matched; search: the words of
// them all and of its page's and its workbook page's text, folded by the
// program's own tokenizer, with a prefix index for a first letter typed
// alone.
void MakeTables(sqlite::Database& db) {
  sqlite::Transaction making(db);
  // Another program may have made them while this one waited to write.
  if (db.UserVersion() == kIndexVersion) return making.Commit();
  db.Execute(
      "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "CREATE TABLE lessons(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE,"
      " page_size INTEGER NOT NULL, page_time INTEGER NOT NULL,"
      " chapters_file TEXT NOT NULL, chapters_size INTEGER NOT NULL,"
      " chapters_time INTEGER NOT NULL, notes_sum INTEGER NOT NULL,"
      " workbook_size INTEGER NOT NULL, workbook_time INTEGER NOT NULL);"
      "CREATE TABLE parts(lesson INTEGER NOT NULL, kind INTEGER NOT NULL,"
      " place INTEGER NOT NULL, time REAL, text TEXT NOT NULL,"
      " PRIMARY KEY (lesson, kind, place)) WITHOUT ROWID;");
  db.Execute(std::string("CREATE VIRTUAL TABLE search USING fts5(title, chapters, notes, page,"
                         " workbook,"
                         " tokenize='") +
             kFoldTokenizer + "', prefix='1');");
  // Fewer, larger merges of the index's segments while a course is written.
  db.Execute("INSERT INTO search(search, rank) VALUES('automerge', 16)");
  db.Execute("INSERT INTO search(search, rank) VALUES('crisismerge', 64)");
  db.Prepare("INSERT INTO meta(name, value) VALUES('folding', ?)").Bind(1, Folding()).Run();
  db.Execute("PRAGMA user_version = " + std::to_string(kIndexVersion));
  making.Commit();
}

bool IsThisVersions(sqlite::Database& db) {
  if (db.UserVersion() != kIndexVersion) return false;
  sqlite::Statement folding = db.Prepare("SELECT value FROM meta WHERE name = 'folding'");
  return folding.Step() && folding.Text(0) == Folding();
}

std::unique_ptr<sqlite::Database> Connect(const std::string& path) {
  auto db = std::make_unique<sqlite::Database>(path.empty() ? ":memory:" : path,
                                               sqlite::Database::Mode::kReadWrite);
  AddFoldTokenizer(*db);
  db->Execute("PRAGMA busy_timeout = 10000");
  if (!path.empty()) {
    // A cache waits for no disk: a program that ends mid-write loses
    // nothing (the system has the bytes); a system that does may leave it
    // damaged, and a damaged index is made anew (Index).
    db->Execute("PRAGMA journal_mode = WAL");
    db->Execute("PRAGMA synchronous = OFF");
  }
  return db;
}

}  // namespace

void RemoveIndex(const std::string& path) {
  for (const char* end : {"", "-wal", "-shm", "-journal"}) platform::RemoveFile(path + end);
}

std::unique_ptr<sqlite::Database> OpenIndex(const std::string& path) {
  if (!path.empty()) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) platform::MakeFolders(path.substr(0, slash));
    try {
      std::unique_ptr<sqlite::Database> db = Connect(path);
      if (db->UserVersion() == 0) {
        MakeTables(*db);
        return db;
      }
      if (IsThisVersions(*db)) return db;
    } catch (const Error&) {
      // No index, or a damaged one: made anew below.
    }
    RemoveIndex(path);
  }
  std::unique_ptr<sqlite::Database> db = Connect(path);
  MakeTables(*db);
  return db;
}

}  // namespace corvanta::search
