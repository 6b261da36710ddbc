#include "store/schema.h"

#include <chrono>
#include <string>
#include <thread>

#include "core/error.h"

namespace corvanta::store {
namespace {

// Version 1. The limits are the practice rules' (practice/rules.h, log.h):
// times within a video of at most ten days, speeds 25 to 200 %, the pause's
// and the zoom's steps, tempos 30 to 300, beats 2, 3, 4 or 6, at most nine
// sections and 200 notes of 500 characters a lesson, a day's practice at
// most a day. A note past the 200th is dropped by its trigger rather than
// failing the save it comes in. Days count from 1970-01-01 and lie in the
// years 1 to 9999.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE course (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  path TEXT NOT NULL,
  last_played TEXT CHECK (last_played IS NULL OR length(last_played) >= 1)
);
CREATE TABLE lessons (
  lesson TEXT PRIMARY KEY CHECK (length(lesson) >= 1),
  position REAL NOT NULL DEFAULT 0 CHECK (position BETWEEN 0 AND 864000),
  duration REAL CHECK (duration IS NULL OR (duration > 0 AND duration <= 864000)),
  watched INTEGER NOT NULL DEFAULT 0 CHECK (watched IN (0, 1)),
  speed INTEGER NOT NULL DEFAULT 100 CHECK (speed BETWEEN 25 AND 200),
  loop_start REAL CHECK (loop_start IS NULL OR loop_start BETWEEN 0 AND 864000),
  loop_end REAL CHECK (loop_end IS NULL OR loop_end BETWEEN 0 AND 864000),
  mirrored INTEGER NOT NULL DEFAULT 0 CHECK (mirrored IN (0, 1)),
  pause INTEGER NOT NULL DEFAULT 0 CHECK (pause IN (0, 1, 2, 4)),
  zoom REAL NOT NULL DEFAULT 1 CHECK (zoom IN (1, 1.5, 2, 3)),
  centre_x REAL NOT NULL DEFAULT 0.5 CHECK (centre_x BETWEEN 0 AND 1),
  centre_y REAL NOT NULL DEFAULT 0.5 CHECK (centre_y BETWEEN 0 AND 1),
  count_in INTEGER NOT NULL DEFAULT 0 CHECK (count_in IN (0, 1)),
  tempo INTEGER CHECK (tempo IS NULL OR tempo BETWEEN 30 AND 300),
  beats INTEGER NOT NULL DEFAULT 4 CHECK (beats IN (2, 3, 4, 6)),
  CHECK ((loop_start IS NULL) = (loop_end IS NULL)),
  CHECK (loop_start IS NULL OR loop_start < loop_end)
);
CREATE TABLE sections (
  lesson TEXT NOT NULL,
  number INTEGER NOT NULL CHECK (number BETWEEN 1 AND 9),
  start REAL NOT NULL CHECK (start BETWEEN 0 AND 864000),
  end REAL NOT NULL CHECK (end BETWEEN 0 AND 864000),
  name TEXT NOT NULL DEFAULT '' CHECK (length(name) <= 200),
  CHECK (start < end),
  PRIMARY KEY (lesson, number)
) WITHOUT ROWID;
CREATE TABLE notes (
  id INTEGER PRIMARY KEY,
  lesson TEXT NOT NULL,
  time REAL NOT NULL CHECK (time BETWEEN 0 AND 864000),
  text TEXT NOT NULL CHECK (length(text) BETWEEN 1 AND 500)
);
CREATE INDEX notes_by_lesson ON notes (lesson, time);
CREATE TRIGGER at_most_200_notes_a_lesson BEFORE INSERT ON notes
  WHEN (SELECT count(*) FROM notes WHERE lesson = NEW.lesson) >= 200
  BEGIN SELECT RAISE(IGNORE); END;
CREATE TABLE practice_days (
  lesson TEXT NOT NULL,
  day INTEGER NOT NULL CHECK (day BETWEEN -719162 AND 2932896),
  seconds REAL NOT NULL CHECK (seconds BETWEEN 0 AND 86400),
  PRIMARY KEY (lesson, day)
) WITHOUT ROWID;
CREATE TABLE span_days (
  lesson TEXT NOT NULL,
  day INTEGER NOT NULL CHECK (day BETWEEN -719162 AND 2932896),
  start_ms INTEGER NOT NULL CHECK (start_ms BETWEEN 0 AND 864000000),
  end_ms INTEGER NOT NULL CHECK (end_ms BETWEEN 0 AND 864000000),
  passes INTEGER NOT NULL CHECK (passes BETWEEN 0 AND 1000000),
  top_speed INTEGER NOT NULL CHECK (top_speed BETWEEN 0 AND 200),
  CHECK (start_ms < end_ms),
  PRIMARY KEY (lesson, day, start_ms, end_ms)
) WITHOUT ROWID;
-- What a practice log of the program's earlier versions had summed up of
-- the days older than two years; kept as it was imported.
CREATE TABLE older_practice (
  lesson TEXT PRIMARY KEY,
  first_day INTEGER NOT NULL,
  last_day INTEGER NOT NULL,
  days INTEGER NOT NULL CHECK (days >= 1),
  seconds REAL NOT NULL CHECK (seconds >= 0),
  CHECK (first_day <= last_day)
);
)sql";

// Version 2: the student's takes (sound/takes/), each a file in the takes'
// folder beside the database, named as the program names them. A section
// keeps at most 50 (the program refuses the 51st before it records; the
// trigger holds the limit for two programs recording at once).
constexpr const char* kVersion2 = R"sql(
CREATE TABLE takes (
  id INTEGER PRIMARY KEY,
  lesson TEXT NOT NULL CHECK (length(lesson) >= 1),
  start_ms INTEGER CHECK (start_ms IS NULL OR start_ms BETWEEN 0 AND 864000000),
  end_ms INTEGER CHECK (end_ms IS NULL OR end_ms BETWEEN 0 AND 864000000),
  from_ms INTEGER NOT NULL DEFAULT 0 CHECK (from_ms BETWEEN 0 AND 864000000),
  speed INTEGER NOT NULL CHECK (speed BETWEEN 25 AND 200),
  day INTEGER NOT NULL CHECK (day BETWEEN -719162 AND 2932896),
  recorded_at INTEGER NOT NULL,
  seconds REAL NOT NULL CHECK (seconds BETWEEN 0 AND 864000),
  bytes INTEGER NOT NULL CHECK (bytes BETWEEN 0 AND 4294967340),
  file TEXT NOT NULL UNIQUE CHECK (length(file) BETWEEN 5 AND 200),
  CHECK ((start_ms IS NULL) = (end_ms IS NULL)),
  CHECK (start_ms IS NULL OR start_ms < end_ms)
);
CREATE INDEX takes_by_lesson ON takes (lesson, start_ms, end_ms);
CREATE TRIGGER at_most_50_takes_a_section BEFORE INSERT ON takes
  WHEN (SELECT count(*) FROM takes WHERE lesson = NEW.lesson AND start_ms IS NEW.start_ms
        AND end_ms IS NEW.end_ms) >= 50
  BEGIN SELECT RAISE(ABORT, 'this section has 50 takes'); END;
)sql";

// Version 3: each section's target speed, which the plan for today
// suggests no more than; each lesson's metronome, on or off.
constexpr const char* kVersion3 = R"sql(
ALTER TABLE sections ADD COLUMN target INTEGER NOT NULL DEFAULT 100
  CHECK (target BETWEEN 25 AND 200);
ALTER TABLE lessons ADD COLUMN metronome INTEGER NOT NULL DEFAULT 0
  CHECK (metronome IN (0, 1));
)sql";

}  // namespace

void UpgradeSchema(sqlite::Database& db, int from) {
  if (from < 1) db.Execute(kVersion1);
  if (from < 2) db.Execute(kVersion2);
  if (from < 3) db.Execute(kVersion3);
  db.Execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
}

void SetUpConnection(sqlite::Database& db) {
  // A save waits this long for another program's save on the same course.
  db.Execute("PRAGMA busy_timeout = 10000");
  // WAL is the file's own once set. Setting it takes the file to itself,
  // and SQLite waits for no other program that has it open meanwhile (two
  // starting on a new course at once): that is tried again for a while.
  for (int tries = 1;; ++tries) {
    try {
      sqlite::Statement mode = db.Prepare("PRAGMA journal_mode");
      if (mode.Step() && mode.Text(0) == "wal") break;
      mode.Reset();
      db.Execute("PRAGMA journal_mode = WAL");
    } catch (const Error&) {
      if (tries == 250) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  db.Execute("PRAGMA synchronous = FULL");
}

}  // namespace corvanta::store
