/*
 * Reads a practice log of version 1 into a CourseLog, refusing the whole file at the first line
 * that breaks its rules. ReadLogFile fetches the bytes, has ReadLogText parse them and then
 * compares the course's path. The parser keeps two pointers, to the current lesson and the current
 * day, so the order of lines matters: a lesson, then its summary of older days if it has one, then
 * its days, each followed by its spans.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/files.h"
#include "store/old_files.h"

namespace corvanta::store {
namespace {

using namespace practice;

constexpr std::string_view kHeaderStart = "Corvanta Courseware practice log ";
constexpr int kVersion = 1;
constexpr std::string_view kEnd = "end";
constexpr std::size_t kMaxLogBytes = 64u << 20;

// The whole text must be the number: "12x", "+5" and an empty field give nothing. A minus sign is
// read, so the callers check the range.
std::optional<long long> Whole(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> Seconds(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also takes "inf" and "nan"; nan is not below 0, so the sign test alone would let it
  // through.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < 0) {
    return std::nullopt;
  }
  // The file kept tenths of a second.
  return std::round(value * 10) / 10;
}

}  // namespace

LogReading ReadLogText(std::string_view text) {
  const auto damaged = [](int line, std::string why) {
    return LogReading{.damage = "line " + std::to_string(line) + ": " + std::move(why)};
  };
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    // With no line break left, find gives npos and min puts the end at the end of the text, so the
    // last line needs no break.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.empty() || !lines[0].starts_with(kHeaderStart)) {
    return {.damage = "it is no practice log of Corvanta Courseware"};
  }
  const std::optional<long long> version = Whole(lines[0].substr(kHeaderStart.size()));
  if (!version || *version < 1) return damaged(1, "no version");
  // Settled before the other lines are read: a line unknown to version 1 must not make a later
  // file count as damaged.
  if (*version > kVersion) return {.damage = "a later version wrote it", .newer = true};
  CourseLog log;
  LessonLog* lesson = nullptr;
  DayLog* day = nullptr;
  bool ended = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (ended) return damaged(number, "something after its end");
    // FieldsOf gives at least one field, even for an empty line, so f[0] exists below.
    const std::vector<std::string_view> f = FieldsOf(lines[i]);
    if (f[0] == kEnd && f.size() == 1) {
      ended = true;
    } else if (f[0] == "course" && f.size() == 2 && i == 1) {
      const std::optional<std::string> course = UnescapeField(f[1]);
      if (!course) return damaged(number, "an unreadable course");
      log.course = *course;
    } else if (f[0] == "lesson" && f.size() == 2 && i > 1) {
      const std::optional<std::string> key = UnescapeField(f[1]);
      if (!key || key->empty() || log.lessons.contains(*key)) {
        return damaged(number, "an unreadable lesson, or one told twice");
      }
      lesson = &log.lessons[*key];
      // A span that comes before the new lesson's first day is thus refused instead of joining the
      // previous lesson's day.
      day = nullptr;
    } else if (f[0] == "older" && f.size() == 5 && lesson != nullptr && !lesson->older &&
               lesson->days.empty()) {
      const std::optional<Day> first = DayOfText(f[1]), last = DayOfText(f[2]);
      const std::optional<long long> days = Whole(f[3]);
      const std::optional<double> seconds = Seconds(f[4]);
      // Both end days count: from day 10 to day 12 at most 3 days can have been practised, with at
      // most 3 times kMostSecondsADay.
      if (!first || !last || *last < *first || !days || *days < 1 || *days > *last - *first + 1 ||
          !seconds || *seconds > static_cast<double>(*days) * kMostSecondsADay) {
        return damaged(number, "an unreadable summary of older days");
      }
      lesson->older = OlderLog{
          .first = *first, .last = *last, .days = static_cast<int>(*days), .seconds = *seconds};
    } else if (f[0] == "day" && f.size() == 3 && lesson != nullptr) {
      const std::optional<Day> d = DayOfText(f[1]);
      const std::optional<double> seconds = Seconds(f[2]);
      if (!d || !seconds || *seconds > kMostSecondsADay) {
        return damaged(number, "an unreadable day");
      }
      // Days rise strictly and start after the summary's last day: after day 12, an 11 or a second
      // 12 is refused.
      if ((!lesson->days.empty() && lesson->days.rbegin()->first >= *d) ||
          (lesson->older && lesson->older->last >= *d)) {
        return damaged(number, "a day out of order");
      }
      day = &lesson->days[*d];
      day->seconds = *seconds;
    } else if (f[0] == "span" && f.size() == 5 && day != nullptr) {
      const std::optional<long long> start = Whole(f[1]), end = Whole(f[2]), passes = Whole(f[3]),
                                     top = Whole(f[4]);
      // The ranges are checked as long long, before the casts to int below could cut a value. Zero
      // passes and a top speed of 0 are allowed; a span without length is not.
      if (!start || !end || *start < 0 || *end <= *start ||
          *end > static_cast<long long>(kLongestVideoSeconds * 1000) || !passes || *passes < 0 ||
          *passes > kMostPassesADay || !top || *top < 0 || *top > kFastest) {
        return damaged(number, "an unreadable span");
      }
      const Span span{static_cast<int>(*start), static_cast<int>(*end)};
      if (day->spans.contains(span)) return damaged(number, "a span told twice");
      day->spans[span] = {static_cast<int>(*passes), static_cast<int>(*top)};
    } else if (!(f.size() == 1 && f[0].empty() && i + 1 == lines.size())) {
      // An empty last line does not come here: it passes, and the missing end is told after the
      // loop.
      return damaged(number, "a line it does not know");
    }
  }
  if (!ended) return {.damage = "it ends before its end"};
  return {.log = std::move(log)};
}

LogReading ReadLogFile(const std::string& file, std::string_view courseRealPath) {
  const platform::FileContents contents = platform::ReadRegularFile(file, kMaxLogBytes);
  if (contents.status != platform::FileContents::Status::kRead) {
    return {.damage = "it cannot be read as a file"};
  }
  LogReading reading = ReadLogText(contents.bytes);
  // The file's name has only a hash of the path, so the path written inside decides. A log without
  // a course line has an empty one here.
  if (reading.log && reading.log->course != courseRealPath) {
    return {.damage = "it belongs to another course"};
  }
  return reading;
}

std::string OldLogFileName(std::string_view courseRealPath) {
  return CourseFileStem(courseRealPath) + ".log";
}

}  // namespace corvanta::store
