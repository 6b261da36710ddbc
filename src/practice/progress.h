#pragma once

// What the program remembers of a course for the student: each lesson's
// place in its video, whether it was watched, and its practice settings,
// and the lesson last played (kept in the course's database, store/).
#include <map>
#include <optional>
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
  // The metronome: clicks on each beat of that tempo while the video plays.
  bool metronome = false;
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

// A lesson's progress as it is kept: a loop marked at its start only (the
// moment's, not the lesson's) left out, and every value within the limits
// the practice rules hold (a time within the longest video, a speed, a
// pause, a zoom, a tempo on their steps, at most nine sections and 200
// notes), what is past them moved to the nearest value kept or dropped.
// `clamped`, when given, tells what was (empty when nothing was).
LessonProgress AsKept(LessonProgress lesson, std::string* clamped = nullptr);

// The stem of the names of a course's files in the state folder
// ("course-<hash>"): the hash of the course folder's real path, so that a
// course moved or renamed starts afresh and two courses never share one.
std::string CourseFileStem(std::string_view courseRealPath);

// The lesson's key: its video page relative to the course folder, with '/'
// between the parts; "" for a page outside the course.
// A key a lesson can have: not empty, and no NUL (which no path has).
bool IsLessonKey(std::string_view key);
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

}  // namespace corvanta
