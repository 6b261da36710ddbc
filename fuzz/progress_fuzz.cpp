// Arbitrary bytes as a progress file of an earlier version, moved into the
// course's database: whatever the reader takes is either refused with a
// reason or moves in whole, and reads back as it was kept.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/course_store.h"
#include "store/old_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const corvanta::store::ProgressReading reading = corvanta::store::ReadProgressText(bytes);
  if (!reading.progress) {
    if (reading.damage.empty()) std::abort();
    return 0;
  }
  static const std::string folder = (std::filesystem::temp_directory_path() /
                                     ("courseware-progress-fuzz-" + std::to_string(getpid())))
                                        .string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string course = reading.progress->course;
  std::ofstream(folder + "/" + corvanta::CourseFileStem(course) + ".progress", std::ios::binary)
      << bytes;
  corvanta::store::CourseStore store(folder, course, [](const std::string&) { std::abort(); });
  for (const auto& [key, lesson] : reading.progress->lessons) {
    if (!corvanta::IsLessonKey(key)) continue;  // no lesson's key: not taken in
    const auto it = store.Progress().lessons.find(key);
    if (it == store.Progress().lessons.end() || it->second != corvanta::AsKept(lesson))
      std::abort();
  }
  const std::string& last = reading.progress->lastPlayed;
  if (store.Progress().lastPlayed != (corvanta::IsLessonKey(last) ? last : "")) std::abort();
  return 0;
}
