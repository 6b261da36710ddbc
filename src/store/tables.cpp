/*
 * Loads a course's rows from SQLite into in-memory values and saves changes back. Reading goes
 * parent first: the lessons are filled, then sections and notes are attached by lesson key, and
 * the practice log is built separately from its own tables. Saving a lesson compares two snapshots
 * and touches what differs between them. Practice figures are instead merged into the stored ones
 * by the SQL itself, so adding the same log twice counts its time twice. The course row has to
 * exist before the last played lesson can be stored in it.
 */
#include "store/tables.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace corvanta::store {
namespace {

using practice::Day;

// Lessons have to be read before sections and notes: the assignment at the end of the first loop
// replaces the whole entry and would wipe lists already attached to it.
void ReadLessons(sqlite::Database& db, CourseProgress& progress) {
  sqlite::Statement lessons = db.Prepare(
      "SELECT lesson, position, duration, watched, speed, loop_start, loop_end, mirrored, pause, "
      "zoom, centre_x, centre_y, count_in, tempo, beats, metronome FROM lessons");
  while (lessons.Step()) {
    LessonProgress l;
    // Columns are read by position from 0, in the order of the SELECT, while Bind elsewhere counts
    // from 1. A column added to the query in the middle shifts the numbers after it.
    l.position = lessons.Real(1);
    if (!lessons.IsNull(2)) l.duration = lessons.Real(2);
    l.watched = lessons.Int(3) != 0;
    l.speed = static_cast<int>(lessons.Int(4));
    // A loop needs both ends. With either one NULL the lesson keeps its default loop instead of
    // getting half of one.
    if (!lessons.IsNull(5) && !lessons.IsNull(6)) {
      l.loop = {.start = lessons.Real(5), .end = lessons.Real(6)};
    }
    l.mirrored = lessons.Int(7) != 0;
    l.pause = static_cast<int>(lessons.Int(8));
    l.zoom = lessons.Real(9);
    l.centre = {.x = lessons.Real(10), .y = lessons.Real(11)};
    l.countIn = lessons.Int(12) != 0;
    if (!lessons.IsNull(13)) l.tempo = static_cast<int>(lessons.Int(13));
    l.beats = static_cast<int>(lessons.Int(14));
    l.metronome = lessons.Int(15) != 0;
    progress.lessons[lessons.Text(0)] = l;
  }
  sqlite::Statement sections = db.Prepare(
      "SELECT lesson, number, start, end, name, target FROM sections ORDER BY lesson, number");
  while (sections.Step()) {
    // Indexing creates the lesson when it has no row of its own, so its sections are kept under
    // default settings. Notes below work the same way. The ORDER BY gives the order within each
    // list.
    progress.lessons[sections.Text(0)].sections.push_back(
        {.number = static_cast<int>(sections.Int(1)),
         .start = sections.Real(2),
         .end = sections.Real(3),
         .name = sections.Text(4),
         .target = static_cast<int>(sections.Int(5))});
  }
  sqlite::Statement notes =
      db.Prepare("SELECT lesson, time, text FROM notes ORDER BY lesson, time, id");
  while (notes.Step()) {
    progress.lessons[notes.Text(0)].notes.push_back({.time = notes.Real(1), .text = notes.Text(2)});
  }
  // Within the program's limits whatever wrote them.
  for (auto& [key, lesson] : progress.lessons) lesson = AsKept(std::move(lesson));
}

void ReadLog(sqlite::Database& db, practice::CourseLog& log) {
  sqlite::Statement days = db.Prepare("SELECT lesson, day, seconds FROM practice_days");
  while (days.Step()) {
    // Day totals go in through AddTime, whereas the spans below are checked and clamped here,
    // because they are written straight into the log.
    practice::AddTime(log, days.Text(0), static_cast<Day>(days.Int(1)), days.Real(2));
  }
  sqlite::Statement spans =
      db.Prepare("SELECT lesson, day, start_ms, end_ms, passes, top_speed FROM span_days");
  while (spans.Step()) {
    const auto day = static_cast<Day>(spans.Int(1));
    const practice::Span span{static_cast<int>(spans.Int(2)), static_cast<int>(spans.Int(3))};
    // A span with an unkept day, a negative start or no length is skipped before the indexing
    // below, which would otherwise create an empty lesson and day for it. For example, 4000 to
    // 4000 is dropped and 4000 to 4001 stays.
    if (!practice::IsKeptDay(day) || span.startMs < 0 || span.endMs <= span.startMs) continue;
    practice::SpanLog& kept = log.lessons[spans.Text(0)].days[day].spans[span];
    // Clamped while still 64 bits wide, then narrowed. The other way round, a huge stored count
    // could wrap to a small or negative int and pass as valid.
    kept.passes =
        static_cast<int>(std::clamp<std::int64_t>(spans.Int(4), 0, practice::kMostPassesADay));
    kept.topSpeed = static_cast<int>(std::clamp<std::int64_t>(spans.Int(5), 0, practice::kFastest));
  }
  sqlite::Statement older =
      db.Prepare("SELECT lesson, first_day, last_day, days, seconds FROM older_practice");
  while (older.Step()) {
    log.lessons[older.Text(0)].older = practice::OlderLog{.first = static_cast<Day>(older.Int(1)),
                                                          .last = static_cast<Day>(older.Int(2)),
                                                          .days = static_cast<int>(older.Int(3)),
                                                          .seconds = older.Real(4)};
  }
}

// Writes the section whole: REPLACE drops a row that collides on a unique key and inserts this
// one, so a column left out of the list would fall back to its default.
void WriteSection(sqlite::Database& db, const std::string& lesson, const practice::Section& s) {
  db.Prepare(
        "INSERT OR REPLACE INTO sections (lesson, number, start, end, name, target) "
        "VALUES (?, ?, ?, ?, ?, ?)")
      .Bind(1, lesson)
      .Bind(2, s.number)
      .Bind(3, s.start)
      .Bind(4, s.end)
      .Bind(5, s.name)
      .Bind(6, s.target)
      .Run();
}

// The notes in `a` that `b` has not (as many times as `a` has more of one).
practice::Notes NotesNotIn(const practice::Notes& a, const practice::Notes& b) {
  // `left` holds the notes of `b` not yet paired off. With `a` = X, X, Y and `b` = X, the first X
  // uses up the one in `left`, so the result is X, Y.
  practice::Notes left = b, only;
  for (const practice::Note& note : a) {
    const auto it = std::find(left.begin(), left.end(), note);
    if (it != left.end()) {
      // Erases one match only, which is what makes repeated notes count.
      left.erase(it);
    } else {
      only.push_back(note);
    }
  }
  return only;
}

}  // namespace

Contents ReadContents(sqlite::Database& db, const std::string& courseRealPath) {
  Contents contents;
  contents.progress.course = courseRealPath;
  contents.log.course = courseRealPath;
  sqlite::Statement course = db.Prepare("SELECT last_played FROM course WHERE id = 1");
  // With no course row, or a NULL in it, lastPlayed keeps its default.
  if (course.Step() && !course.IsNull(0)) contents.progress.lastPlayed = course.Text(0);
  ReadLessons(db, contents.progress);
  ReadLog(db, contents.log);
  return contents;
}

// An upsert on the single row with id 1. On conflict it sets the path alone, so last_played
// survives; a REPLACE would lose it.
void WriteCourseRow(sqlite::Database& db, const std::string& courseRealPath) {
  db.Prepare(
        "INSERT INTO course (id, path) VALUES (1, ?) ON CONFLICT (id) DO UPDATE SET path = "
        "excluded.path")
      .Bind(1, courseRealPath)
      .Run();
}

// A plain UPDATE: without the row that WriteCourseRow makes, it changes nothing and the lesson is
// not remembered.
void WriteLastPlayed(sqlite::Database& db, const std::string& lesson) {
  db.Prepare("UPDATE course SET last_played = ? WHERE id = 1").Bind(1, lesson).Run();
}

void WriteLessonChange(sqlite::Database& db, const std::string& lesson,
                       const LessonProgress& before, const LessonProgress& after) {
  // Makes sure there is a row for the UPDATE below to hit. A new row starts with the table's
  // defaults, and an existing one is left as it is.
  db.Prepare("INSERT INTO lessons (lesson) VALUES (?) ON CONFLICT (lesson) DO NOTHING")
      .Bind(1, lesson)
      .Run();
  // Only the columns that changed: another program's change of another
  // column of the same lesson stays.
  struct Column {
    // Goes into the SQL text as it stands, so it must be a literal column name, not data.
    const char* name;
    bool changed;
    // Binds the new value at the given parameter position. The lambdas refer to `after`, so they
    // must not outlive this call.
    std::function<void(sqlite::Statement&, int)> bind;
  };
  const auto flag = [](bool on) { return std::int64_t{on ? 1 : 0}; };
  // Paired columns share one test: if just the loop's end moves, loop_start is written too, so the
  // stored pair comes from one value. The centre's x and y do the same.
  const std::vector<Column> columns = {
      {"position", before.position != after.position,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.position); }},
      {"duration", before.duration != after.duration,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.duration); }},
      {"watched", before.watched != after.watched,
       [&](sqlite::Statement& s, int at) { s.Bind(at, flag(after.watched)); }},
      {"speed", before.speed != after.speed,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.speed); }},
      {"loop_start", before.loop != after.loop,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.loop.start); }},
      {"loop_end", before.loop != after.loop,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.loop.end); }},
      {"mirrored", before.mirrored != after.mirrored,
       [&](sqlite::Statement& s, int at) { s.Bind(at, flag(after.mirrored)); }},
      {"pause", before.pause != after.pause,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.pause); }},
      {"zoom", before.zoom != after.zoom,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.zoom); }},
      {"centre_x", before.centre != after.centre,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.centre.x); }},
      {"centre_y", before.centre != after.centre,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.centre.y); }},
      {"count_in", before.countIn != after.countIn,
       [&](sqlite::Statement& s, int at) { s.Bind(at, flag(after.countIn)); }},
      {"tempo", before.tempo != after.tempo,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.tempo); }},
      {"beats", before.beats != after.beats,
       [&](sqlite::Statement& s, int at) { s.Bind(at, after.beats); }},
      {"metronome", before.metronome != after.metronome,
       [&](sqlite::Statement& s, int at) { s.Bind(at, flag(after.metronome)); }},
  };
  // Builds the SET list. If speed and zoom changed, it becomes "speed = ?, zoom = ?".
  std::string set;
  for (const Column& c : columns) {
    if (c.changed) set += (set.empty() ? "" : ", ") + std::string(c.name) + " = ?";
  }
  // With nothing changed the list is empty, and an UPDATE without a SET list would be a syntax
  // error.
  if (!set.empty()) {
    sqlite::Statement update = db.Prepare("UPDATE lessons SET " + set + " WHERE lesson = ?");
    // Walks the columns in the same order as the text was built, so parameters and names line up.
    // With two changed columns they take 1 and 2, and the lesson is bound at 3.
    int at = 1;
    for (const Column& c : columns) {
      if (c.changed) c.bind(update, at++);
    }
    update.Bind(at, lesson).Run();
  }

  // Sections are matched by number, not by name or place in the list. One that was renamed is
  // still found here and is rewritten by the next loop rather than deleted.
  for (const practice::Section& s : before.sections) {
    const practice::Section* now = practice::SectionNumbered(after.sections, s.number);
    if (now == nullptr) {
      db.Prepare("DELETE FROM sections WHERE lesson = ? AND number = ?")
          .Bind(1, lesson)
          .Bind(2, s.number)
          .Run();
    }
  }
  for (const practice::Section& s : after.sections) {
    const practice::Section* then = practice::SectionNumbered(before.sections, s.number);
    if (then == nullptr || *then != s) WriteSection(db, lesson, s);
  }

  // An edited note counts as one removed and one added. The subquery picks a single row, the
  // lowest id, so going from two equal notes to one deletes one row, not both. If no row matches,
  // it yields NULL and nothing is deleted.
  for (const practice::Note& note : NotesNotIn(before.notes, after.notes)) {
    db.Prepare(
          "DELETE FROM notes WHERE id = (SELECT id FROM notes WHERE lesson = ? AND time = ? AND "
          "text = ? ORDER BY id LIMIT 1)")
        .Bind(1, lesson)
        .Bind(2, note.time)
        .Bind(3, note.text)
        .Run();
  }
  for (const practice::Note& note : NotesNotIn(after.notes, before.notes)) {
    db.Prepare("INSERT INTO notes (lesson, time, text) VALUES (?, ?, ?)")
        .Bind(1, lesson)
        .Bind(2, note.time)
        .Bind(3, note.text)
        .Run();
  }
}

// In the conflict clauses a bare column is the stored value and `excluded` the new one. A day
// stored with 86000 seconds that gains 900 ends at 86400, the length of a day, and passes are
// capped in the same way.
void AddToLog(sqlite::Database& db, const practice::CourseLog& added) {
  sqlite::Statement day = db.Prepare(
      "INSERT INTO practice_days (lesson, day, seconds) VALUES (?, ?, ?) ON CONFLICT (lesson, day) "
      "DO UPDATE SET seconds = min(86400, seconds + excluded.seconds)");
  sqlite::Statement span = db.Prepare(
      "INSERT INTO span_days (lesson, day, start_ms, end_ms, passes, top_speed) VALUES (?, ?, ?, "
      "?, ?, ?) ON CONFLICT (lesson, day, start_ms, end_ms) DO UPDATE SET passes = min(1000000, "
      "passes + excluded.passes), top_speed = max(top_speed, excluded.top_speed)");
  // Widens the stored range and adds up the counts: days 100 to 120 with 5 practised, merged with
  // 90 to 110 and 3, give 90 to 120 and 8.
  sqlite::Statement older = db.Prepare(
      "INSERT INTO older_practice (lesson, first_day, last_day, days, seconds) VALUES (?, ?, ?, ?, "
      "?) ON CONFLICT (lesson) DO UPDATE SET first_day = min(first_day, excluded.first_day), "
      "last_day = max(last_day, excluded.last_day), days = days + excluded.days, seconds = "
      "seconds + excluded.seconds");
  for (const auto& [lesson, log] : added.lessons) {
    // Entries under an invalid lesson key are passed over along with their days, spans and older
    // total; the rest of the log is still added. A day that is not kept takes its spans with it.
    if (!IsLessonKey(lesson)) continue;
    for (const auto& [d, kept] : log.days) {
      if (!practice::IsKeptDay(d)) continue;
      day.Bind(1, lesson).Bind(2, d).Bind(3, kept.seconds).Run();
      for (const auto& [s, spanLog] : kept.spans) {
        span.Bind(1, lesson)
            .Bind(2, d)
            .Bind(3, s.startMs)
            .Bind(4, s.endMs)
            .Bind(5, spanLog.passes)
            .Bind(6, spanLog.topSpeed)
            .Run();
      }
    }
    if (log.older) {
      older.Bind(1, lesson)
          .Bind(2, log.older->first)
          .Bind(3, log.older->last)
          .Bind(4, log.older->days)
          .Bind(5, log.older->seconds)
          .Run();
    }
  }
}

}  // namespace corvanta::store
