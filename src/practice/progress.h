#pragma once

// What the program remembers of a course for the student: each lesson's
// place in its video, whether it was watched, and its practice settings,
// and the lesson last played. One file a course, in the user's state
// folder, keyed by the course folder's real path; nothing else is written.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue.h"
#include "practice/rules.h"

namespace corvanta {

struct LessonProgress {
  double position = 0;                  // seconds into the video
  std::optional<double> duration = {};  // the video's length, once known
  bool watched = false;
  int speed = practice::kNormal;  // percent
  practice::Loop loop = {};
  bool mirrored = false;
  int pause = 0;      // seconds before each repeat of the loop
  double zoom = 1.0;  // one of the zoom's steps
  practice::PicturePoint centre = {};
  practice::Sections sections = {};
  practice::Notes notes = {};  // the student's own, by time
  // The count-in before each repeat: on or off, its tempo as at full speed
  // (none tapped: a click a second) and the beats in its bar.
  bool countIn = false;
  std::optional<int> tempo = {};
  int beats = practice::kDefaultBeats;
  bool operator==(const LessonProgress&) const = default;
};

struct CourseProgress {
  std::string course;  // the course folder's real path
  // By the lesson's video page relative to the course folder ("data/l1.htm"):
  // a publisher's update that inserts a lesson keeps every other's.
  std::map<std::string, LessonProgress> lessons = {};
  std::string lastPlayed = {};  // a key of `lessons`, or ""
  bool operator==(const CourseProgress&) const = default;
};

// What the file keeps of a lesson's progress: all of it but a loop marked
// at its start only, which is the moment's, not the lesson's.
LessonProgress AsKept(LessonProgress lesson);

// The file's text, and back. A reading that is not a whole file of this
// program's (missing header or end, a line it does not know, a value out of
// range) is damaged, with the reason; a file of a later version of the
// program is not read, and says so.
std::string WriteProgressText(const CourseProgress& progress);
struct ProgressReading {
  std::optional<CourseProgress> progress = {};  // when whole
  std::string damage = {};                      // why not
  bool newer = false;                           // a later version wrote it
};
ProgressReading ReadProgressText(std::string_view text);
// The progress file at `file` as it is now, for the course at `courseRealPath`:
// damaged also when it cannot be read as a file or is another course's. It
// changes nothing on disk.
ProgressReading ReadProgressFile(const std::string& file, std::string_view courseRealPath);

// What a program writes when another may have written since it read: the
// lessons it changed are its own, every other lesson is as the file has it
// now; the last lesson played is its own when it played one since.
CourseProgress MergeProgress(const CourseProgress& onDisk, const CourseProgress& mine,
                             const std::set<std::string>& changed, bool lastPlayedChanged);

// A field of a line of the progress file or the practice log: the bytes
// that would end it ('%', blanks, line breaks and `alsoEscaped`) as %XX.
std::string EscapeField(std::string_view text, std::string_view alsoEscaped = {});
std::optional<std::string> UnescapeField(std::string_view text);
// A line's fields, parted by single blanks.
std::vector<std::string_view> FieldsOf(std::string_view line);

// Moves `file` out of the way under the first free name for a copy set
// aside beside it (".bad", then ".2.bad", ...): that name, or "" when it
// could not be moved (`why`).
std::string SetAside(const std::string& file, std::string& why);

// The file's name for a course: the real path's hash, so that a course
// moved or renamed starts afresh and two courses never share one file.
std::string ProgressFileName(std::string_view courseRealPath);

// The lesson's key: its video page relative to the course folder, with '/'
// between the parts; "" for a page outside the course.
std::string LessonKey(std::string_view videoPage, std::string_view courseFolder);

// Where the lesson list shows a course's progress: the rows of the lessons
// watched, and the first row of the lesson played last. Rows are found by
// their video page, so a lesson's progress follows it to a new row.
struct ProgressRows {
  std::vector<std::size_t> watched = {};
  std::optional<std::size_t> lastPlayed = {};
  bool operator==(const ProgressRows&) const = default;
};
ProgressRows RowsOfProgress(const LessonTable& lessons, const CourseProgress& progress,
                            std::string_view courseFolder);

// The progress of one course on disk. Every failure is one line for the
// student's terminal (`warn`), never a box: progress is simply not kept.
// No file is ever replaced unread: one that cannot be read is set aside
// first (".bad", then ".2.bad", ".3.bad", ... beside it, the earlier ones
// kept), and one that a later version of the program wrote is left as it
// is, this run's progress kept in memory only.
class ProgressStore {
 public:
  ProgressStore(std::string file, std::string courseRealPath,
                std::function<void(const std::string&)> warn);

  // Reads the file; a damaged or foreign one is set aside and progress
  // starts afresh.
  const CourseProgress& Load();
  const CourseProgress& Progress() const { return progress_; }

  void Update(const std::string& lesson, const LessonProgress& value);
  void SetLastPlayed(const std::string& lesson);

  // Writes what changed since the last save, merged with the file as it is
  // now (a file that cannot be read now is set aside, and all this run
  // knows is written); false (and one warning, the first time) when it
  // cannot, or must not.
  bool Save();
  bool Dirty() const { return dirty_; }

 private:
  // The file as it is now: this course's progress, a later version's, or
  // damaged (also when it cannot be read, or is another course's).
  ProgressReading ReadOnDisk() const;
  // Moves the file out of the way under the first free name for a copy set
  // aside: that name, or "" when it could not be moved (with the reason).
  std::string SetAside(std::string& why);
  void WarnNewer();

  std::string file_;
  CourseProgress progress_;
  std::set<std::string> changed_;
  bool lastChanged_ = false;
  bool dirty_ = false;
  bool warnedWrite_ = false;
  bool warnedNewer_ = false;
  std::function<void(const std::string&)> warn_;
};

}  // namespace corvanta
