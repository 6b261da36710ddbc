#pragma once

// What the student keeps of a course: its progress (practice/progress.h)
// and its practice log (practice/log.h), in one SQLite database a course in
// the user's state folder ("course-<hash>.sqlite"). Each save is one
// transaction of what changed since the last one, so two programs on one
// course each keep their own writes and lose none of the other's; SQLite's
// locks make them take turns. Every failure is one line for the student's
// terminal (`warn`), never a box, and what could not be saved is tried
// again at the next save:
// - a damaged database is set aside (".bad", then ".2.bad", ... beside it)
//   and progress starts afresh;
// - a database of a later version of the program is left as it is, and
//   this run's progress is kept only until the program ends;
// - a new database takes in what earlier versions kept in their files
//   beside it (store/import.h).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "practice/log.h"
#include "practice/progress.h"
#include "takes/take.h"

namespace corvanta::sqlite {
class Database;
}  // namespace corvanta::sqlite

namespace corvanta::store {

using Warn = std::function<void(const std::string&)>;

// The database's name for a course: "course-<hash>.sqlite".
std::string DatabaseFileName(std::string_view courseRealPath);

class CourseStore {
 public:
  // Opens the course's database in `folder` (made, with the folder, when
  // missing) and reads it.
  CourseStore(std::string folder, std::string courseRealPath, Warn warn);
  ~CourseStore();
  CourseStore(const CourseStore&) = delete;
  CourseStore& operator=(const CourseStore&) = delete;

  const std::string& File() const { return file_; }
  // False when progress is kept in memory only (a later version's
  // database, or one that could not be opened).
  bool Kept() const { return db_ != nullptr; }

  const CourseProgress& Progress() const { return progress_; }
  // The log as this run knows it: the database as read, and what it added.
  practice::CourseLog Log() const { return practice::MergedLogs(readLog_, addedLog_); }

  void Update(const std::string& lesson, const LessonProgress& value);
  void SetLastPlayed(const std::string& lesson);
  void AddTime(const std::string& lesson, practice::Day day, double seconds);
  void AddPass(const std::string& lesson, practice::Day day, practice::Span span, int speed);

  // Writes what changed since the last save in one transaction; false
  // (with one warning, the first time) when it cannot, and then it is
  // kept for the next.
  bool Save();
  bool Dirty() const { return !changed_.empty() || lastChanged_ || !addedLog_.lessons.empty(); }

  // The student's takes: their folder beside the database ("" when
  // nothing is kept), and their records, written at once (a take's file
  // is there as soon as it ends).
  std::string TakesFolder() const;
  // Every take of the course, as the database has them now (another
  // program on the course may have added some), oldest first.
  std::vector<takes::Take> Takes();
  // Keeps the take's record; its id, or 0 with the reason in `error` (the
  // section's 50 already there, the database not written).
  std::int64_t AddTake(const takes::Take& take, std::string& error);
  // Forgets the take and removes its file; "" when done, or the reason.
  std::string RemoveTake(std::int64_t id);

 private:
  void Open();
  void Read();
  void WarnOnce(bool& warned, const std::string& line);

  std::string folder_;
  std::string file_;
  std::unique_ptr<sqlite::Database> db_;
  Warn warn_;
  CourseProgress progress_;
  CourseProgress saved_;  // each lesson as this run last read or wrote it
  std::set<std::string> changed_;
  bool lastChanged_ = false;
  practice::CourseLog readLog_;
  practice::CourseLog addedLog_;  // this run's, not written yet
  bool warnedWrite_ = false;
  bool warnedClamp_ = false;
  bool warnedTakes_ = false;
};

// The course's progress and log as a command that prints them reads them
// (--notes, --log): the database read, nothing written, never set aside; with no
// database, what earlier versions' files hold is taken in first (which
// makes it), and with none of those either, nothing (and nothing is made).
struct CourseReading {
  CourseProgress progress;
  practice::CourseLog log;
  std::string error;     // why it cannot be read
  std::string warnings;  // what taking earlier files in told, one line each
};
CourseReading ReadCourse(const std::string& folder, const std::string& courseRealPath);

}  // namespace corvanta::store
