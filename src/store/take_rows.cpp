/*
 * Maps recorded takes to and from their table, one row to one value. The database assigns the id
 * on insertion, and that id is what deletion goes by. The calls here work on rows alone and leave
 * the recording's file untouched.
 */
#include "store/take_rows.h"

namespace corvanta::store {

std::vector<takes::Take> ReadTakes(sqlite::Database& db) {
  std::vector<takes::Take> all;
  // The id settles the order of takes recorded in the same millisecond.
  sqlite::Statement rows = db.Prepare(
      "SELECT id, lesson, start_ms, end_ms, from_ms, speed, day, recorded_at, seconds, bytes, file "
      "FROM takes ORDER BY recorded_at, id");
  while (rows.Step()) {
    takes::Take take;
    take.id = rows.Int(0);
    take.lesson = rows.Text(1);
    // The span is set only when both ends are there; InsertTake writes two NULLs for a take
    // without one.
    if (!rows.IsNull(2) && !rows.IsNull(3)) {
      take.span = practice::Span{static_cast<int>(rows.Int(2)), static_cast<int>(rows.Int(3))};
    }
    take.fromMs = static_cast<int>(rows.Int(4));
    take.speed = static_cast<int>(rows.Int(5));
    take.day = static_cast<practice::Day>(rows.Int(6));
    take.recordedAtMs = rows.Int(7);
    take.seconds = rows.Real(8);
    take.bytes = rows.Int(9);
    take.file = rows.Text(10);
    all.push_back(std::move(take));
  }
  return all;
}

std::int64_t InsertTake(sqlite::Database& db, const takes::Take& take) {
  sqlite::Statement insert = db.Prepare(
      "INSERT INTO takes (lesson, start_ms, end_ms, from_ms, speed, day, recorded_at, seconds, "
      "bytes, file) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(1, take.lesson);
  if (take.span) {
    insert.Bind(2, take.span->startMs).Bind(3, take.span->endMs);
  } else {
    insert.BindNull(2).BindNull(3);
  }
  insert.Bind(4, take.fromMs)
      .Bind(5, take.speed)
      .Bind(6, take.day)
      .Bind(7, take.recordedAtMs)
      .Bind(8, take.seconds)
      .Bind(9, take.bytes)
      .Bind(10, take.file);
  insert.Run();
  // SQLite keeps this value per connection, so it must be read on the same `db`, before another
  // insert there replaces it.
  sqlite::Statement id = db.Prepare("SELECT last_insert_rowid()");
  return id.Step() ? id.Int(0) : 0;
}

// An id with no row deletes nothing and is not reported.
void DeleteTake(sqlite::Database& db, std::int64_t id) {
  db.Prepare("DELETE FROM takes WHERE id = ?").Bind(1, id).Run();
}

}  // namespace corvanta::store
