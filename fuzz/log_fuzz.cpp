// Arbitrary bytes as a practice log of an earlier version: a log that
// reads keeps the reader's promises (no day past a day's seconds, spans in
// the video's order), and one that reads moves into the course's database
// with every day it had.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "store/course_store.h"
#include "store/old_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvanta::practice;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const corvanta::store::LogReading read = corvanta::store::ReadLogText(text);
  if (!read.log) {
    if (read.damage.empty()) std::abort();
    return 0;
  }
  for (const auto& [key, lesson] : read.log->lessons) {
    if (key.empty()) std::abort();
    for (const auto& [day, kept] : lesson.days) {
      if (!(kept.seconds >= 0 && kept.seconds <= kMostSecondsADay)) std::abort();
      for (const auto& [span, spanLog] : kept.spans) {
        if (span.endMs <= span.startMs || spanLog.passes < 0) std::abort();
      }
    }
  }
  static const std::string folder =
      (std::filesystem::temp_directory_path() / ("courseware-log-fuzz-" + std::to_string(getpid())))
          .string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string course = read.log->course;
  std::ofstream(folder + "/" + corvanta::CourseFileStem(course) + ".log", std::ios::binary) << text;
  corvanta::store::CourseStore store(folder, course, [](const std::string&) { std::abort(); });
  const CourseLog moved = store.Log();
  for (const auto& [key, lesson] : read.log->lessons) {
    if (!corvanta::IsLessonKey(key)) continue;  // no lesson's key: not taken in
    for (const auto& [day, kept] : lesson.days) {
      if (!IsKeptDay(day) || (kept.seconds == 0 && kept.spans.empty())) continue;
      const auto it = moved.lessons.find(key);
      if (it == moved.lessons.end() || !it->second.days.contains(day)) std::abort();
      if (it->second.days.at(day).spans != kept.spans) std::abort();
    }
  }
  return 0;
}
