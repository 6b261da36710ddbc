/*
 * Keeps a course's progress, log and takes in memory and in its database. Opening checks the file,
 * creates or upgrades its schema and reads it; if that fails, db_ stays null and the run goes on
 * in memory. Updates change only memory and mark what is new, and Save writes the marked parts in
 * one transaction, then moves the baseline forward. Takes skip this path and go to the database at
 * once. ReadCourse serves a single reading, and goes through a CourseStore only when there are old
 * files to take in.
 */
#include "store/course_store.h"

#include <utility>

#include "core/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "sqlite/sqlite.h"
#include "store/import.h"
#include "store/schema.h"
#include "store/set_aside.h"
#include "store/tables.h"
#include "store/take_rows.h"
#include "takes/folder.h"

namespace corvanta::store {
namespace {

bool Exists(const std::string& path) {
  return platform::KindOf(path) != platform::EntryKind::kMissing;
}

// Why a database cannot be this program's: "" when it can. A failure
// that is no damage (another program's lock held too long) is thrown.
std::string Damage(sqlite::Database& db) {
  // Comes first, so that the check itself already waits up to ten seconds for another program's
  // lock.
  db.Execute("PRAGMA busy_timeout = 10000");
  try {
    const std::string check = db.QuickCheck();
    return check == "ok" ? "" : check;
  } catch (const Error& error) {
    if (!sqlite::LastFailureIsDamage(db)) throw;
    return error.what();
  }
}

}  // namespace

std::string DatabaseFileName(std::string_view courseRealPath) {
  return CourseFileStem(courseRealPath) + ".sqlite";
}

CourseStore::CourseStore(std::string folder, std::string courseRealPath, Warn warn)
    : folder_(std::move(folder)),
      file_(folder_ + "/" + DatabaseFileName(courseRealPath)),
      warn_(std::move(warn)) {
  progress_.course = courseRealPath;
  saved_.course = courseRealPath;
  readLog_.course = courseRealPath;
  addedLog_.course = std::move(courseRealPath);
  Open();
}

// Defined here, where sqlite::Database is a complete type, as unique_ptr needs. It does not save:
// the owner calls Save before letting go.
CourseStore::~CourseStore() = default;

// The flag belongs to the caller, one for each kind of trouble. Save clears warnedWrite_ when it
// succeeds, so a later failure is told again.
void CourseStore::WarnOnce(bool& warned, const std::string& line) {
  if (!warned) warn_(line);
  warned = true;
}

// Leaves db_ set and its contents read, or db_ null; the other methods take a null db_ to mean
// that nothing can be written.
void CourseStore::Open() {
  const std::string madeFolder = platform::MakeFolders(folder_);
  if (!madeFolder.empty()) {
    WarnOnce(warnedWrite_, "Progress is kept only until the program ends: " + madeFolder);
    return;
  }
  // A database that cannot be read is set aside, once: a new one takes its
  // place. Any other failure (a folder that cannot be written) keeps
  // progress in memory only.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string damage;
    try {
      db_ = std::make_unique<sqlite::Database>(file_, sqlite::Database::Mode::kReadWrite);
      damage = Damage(*db_);
      if (damage.empty()) {
        SetUpConnection(*db_);
        const int version = db_->UserVersion();
        if (version > kSchemaVersion) {
          db_.reset();
          warn_("The course's database " + file_ +
                " was written by a newer version of Corvanta Courseware: it is left as it is, "
                "and this run's progress is kept only until the program ends");
          return;
        }
        if (version < kSchemaVersion) {
          // Made, or brought up to date, by one program at a time: another
          // on the same course may have done it meanwhile.
          std::vector<std::string> imported;
          sqlite::Transaction made(*db_);
          // Asked again now that the write lock is held. If both programs saw version 0 and the
          // other went first, this one finds the current version and neither upgrades nor imports
          // a second time.
          const int now = db_->UserVersion();
          if (now < kSchemaVersion) {
            UpgradeSchema(*db_, now);
            WriteCourseRow(*db_, progress_.course);
            if (now == 0) imported = ImportOldFiles(*db_, folder_, progress_.course, warn_);
          }
          made.Commit();
          // Comes after the commit: if that throws, the old files are not marked for rows that
          // were rolled back.
          MarkImported(imported, warn_);
        }
        Read();
        return;
      }
    } catch (const Error& error) {
      db_.reset();
      WarnOnce(warnedWrite_,
               "Progress is kept only until the program ends: " + std::string(error.what()));
      return;
    }
    // The connection is closed before its file is set aside.
    db_.reset();
    std::string why;
    const std::string aside = SetAside(file_, why);
    if (aside.empty()) {
      warn_("The course's database " + file_ + " is damaged (" + damage +
            ") and cannot be set aside (" + why +
            "): progress is kept only until the program ends");
      return;
    }
    warn_("The course's database " + file_ + " is damaged (" + damage + "): it is set aside as " +
          aside + ", and progress starts afresh");
  }
}

void CourseStore::Read() {
  Contents contents = ReadContents(*db_, progress_.course);
  // Copied here and moved on the next line, so that both start equal: progress_ then takes the
  // changes, while saved_ stays as the baseline for Save.
  progress_ = contents.progress;
  saved_ = std::move(contents.progress);
  readLog_ = std::move(contents.log);
}

void CourseStore::Update(const std::string& lesson, const LessonProgress& value) {
  if (!IsLessonKey(lesson)) return;
  std::string clamped;
  LessonProgress kept = AsKept(value, &clamped);
  if (!clamped.empty()) {
    WarnOnce(warnedClamp_, "Lesson " + lesson + " has " + clamped +
                               ": it is kept as the nearest value the program keeps");
  }
  // Compared after clamping, so a value that clamps to what is already there does not make the
  // store dirty.
  LessonProgress& now = progress_.lessons[lesson];
  if (now == kept) return;
  now = std::move(kept);
  changed_.insert(lesson);
}

void CourseStore::SetLastPlayed(const std::string& lesson) {
  if (!IsLessonKey(lesson) || progress_.lastPlayed == lesson) return;
  progress_.lastPlayed = lesson;
  lastChanged_ = true;
}

// Time and passes gather in addedLog_ alone, apart from what was read, so that Save can tell which
// part is new.
void CourseStore::AddTime(const std::string& lesson, practice::Day day, double seconds) {
  practice::AddTime(addedLog_, lesson, day, seconds);
}

void CourseStore::AddPass(const std::string& lesson, practice::Day day, practice::Span span,
                          int speed) {
  practice::AddPass(addedLog_, lesson, day, span, speed);
}

bool CourseStore::Save() {
  if (!Dirty()) return true;
  if (db_ == nullptr) return false;
  try {
    sqlite::Transaction save(*db_);
    for (const std::string& lesson : changed_) {
      // The writer gets both the baseline and the present value; a lesson without a baseline is
      // compared with a default one.
      const auto before = saved_.lessons.find(lesson);
      WriteLessonChange(*db_, lesson,
                        before != saved_.lessons.end() ? before->second : LessonProgress{},
                        progress_.lessons[lesson]);
    }
    if (lastChanged_) WriteLastPlayed(*db_, progress_.lastPlayed);
    // Only the additions are handed over: readLog_ is in the database already and would be counted
    // twice.
    AddToLog(*db_, addedLog_);
    save.Commit();
  } catch (const Error& error) {
    // Rolled back: all of it is written at the next save.
    WarnOnce(warnedWrite_, "Progress is not saved now (" + std::string(error.what()) +
                               "): it is tried again at the next save");
    return false;
  }
  // Reached only after the commit. Until then the marks and the added log are untouched, so a
  // failed save leaves everything in place for the next. The additions join readLog_ before they
  // are cleared, which keeps Log() the same across a save.
  for (const std::string& lesson : changed_) saved_.lessons[lesson] = progress_.lessons[lesson];
  saved_.lastPlayed = progress_.lastPlayed;
  readLog_ = practice::MergedLogs(readLog_, addedLog_);
  addedLog_.lessons.clear();
  changed_.clear();
  lastChanged_ = false;
  // The flag also tells that an earlier save failed, so the good news comes only after the bad.
  if (warnedWrite_) warn_("Progress is saved again");
  warnedWrite_ = false;
  return true;
}

std::string CourseStore::TakesFolder() const {
  return db_ != nullptr ? takes::TakesFolderFor(file_) : "";
}

std::vector<takes::Take> CourseStore::Takes() {
  if (db_ == nullptr) return {};
  try {
    return ReadTakes(*db_);
  } catch (const Error& error) {
    // warnedTakes_ is never cleared, so this is told once in the store's life.
    WarnOnce(warnedTakes_, "The takes cannot be read now (" + std::string(error.what()) + ")");
    return {};
  }
}

std::int64_t CourseStore::AddTake(const takes::Take& take, std::string& error) {
  error.clear();
  if (db_ == nullptr) {
    error = "nothing is kept in this run";
    return 0;
  }
  try {
    sqlite::Transaction add(*db_);
    const std::int64_t id = InsertTake(*db_, take);
    add.Commit();
    return id;
  } catch (const Error& failure) {
    // The transaction has already rolled back by the time this runs, as leaving the try block
    // destroyed it.
    error = failure.what();
    return 0;
  }
}

std::string CourseStore::RemoveTake(std::int64_t id) {
  if (db_ == nullptr) return "nothing is kept in this run";
  try {
    for (const takes::Take& take : ReadTakes(*db_)) {
      if (take.id != id) continue;
      // The file first: a record without its file shows as missing, a
      // file without its record would stay for good.
      const std::string why = takes::RemoveTakeFile(TakesFolder(), take);
      if (!why.empty()) return why;
      sqlite::Transaction remove(*db_);
      DeleteTake(*db_, id);
      remove.Commit();
      return "";
    }
    // An id that is not found counts as done: another program may have removed the take.
    return "";
  } catch (const Error& failure) {
    return failure.what();
  }
}

CourseReading ReadCourse(const std::string& folder, const std::string& courseRealPath) {
  CourseReading reading;
  reading.progress.course = courseRealPath;
  reading.log.course = courseRealPath;
  const std::string file = folder + "/" + DatabaseFileName(courseRealPath);
  if (!Exists(file)) {
    // Without this test, building the store below would create a database for a course that has
    // nothing kept.
    if (!HasOldFiles(folder, courseRealPath)) return reading;
    // Declared before the store, whose warning callback holds a reference to it.
    std::string told;
    CourseStore store(folder, courseRealPath, [&told](const std::string& line) {
      told += (told.empty() ? "" : "\n") + line;
    });
    // With no database behind the store, what it told is the reason for failing; otherwise the
    // same lines are mere warnings.
    if (!store.Kept()) {
      reading.error = told;
      return reading;
    }
    reading.warnings = told;
    reading.progress = store.Progress();
    reading.log = store.Log();
    return reading;
  }
  try {
    // kExisting, so that a file that vanished since the test above gives an error rather than a
    // new, empty database.
    sqlite::Database db(file, sqlite::Database::Mode::kExisting);
    if (const std::string damage = Damage(db); !damage.empty()) {
      reading.error =
          "the course's database " + file + " is not read: it is damaged (" + damage + ")";
      return reading;
    }
    const int version = db.UserVersion();
    // The file is there but has no schema yet, so there are no tables to read: the result is
    // empty, without an error.
    if (version == 0) return reading;
    if (version > kSchemaVersion) {
      reading.error = "the course's database " + file +
                      " is not read: a newer version of Corvanta Courseware wrote it";
      return reading;
    }
    Contents contents = ReadContents(db, courseRealPath);
    reading.progress = std::move(contents.progress);
    reading.log = std::move(contents.log);
  } catch (const Error& error) {
    reading.error = "the course's database " + file + " is not read: " + error.what();
  }
  return reading;
}

}  // namespace corvanta::store
