// Arbitrary bytes as a course catalogue: decoding, INI parsing, the count
// syntax and the loading of every counted lesson against a small course.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/catalogue.h"
#include "platform/paths.h"
#include "wincompat/ini.h"
#include "wincompat/text.h"

namespace {

// Lesson 257 is read exactly as lesson 2 is, and an input of a few
// kilobytes holds few more sections than that; larger counts only slow the
// run down, so the lessons read are capped while the count's text is still
// parsed whole.
constexpr std::int32_t kFuzzRows = 256;
class CappedCount final : public corvanta::wincompat::IniFile {
 public:
  explicit CappedCount(const corvanta::wincompat::IniFile& ini) : ini_(ini) {}
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override {
    std::string value = ini_.ReadString(section, key, defaultValue);
    // Only the count is capped; every row's reads pass by first.
    if (section.size() == 7 && key.size() == 5 &&
        corvanta::wincompat::FoldCase(section) == "lessons" &&
        corvanta::wincompat::FoldCase(key) == "count" && corvanta::ParseCount(value) > kFuzzRows) {
      value = std::to_string(kFuzzRows);
    }
    return value;
  }

 private:
  const corvanta::wincompat::IniFile& ini_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = corvanta::wincompat::DecodeCourseText(bytes);
  if (!corvanta::wincompat::IsValidUtf8(text)) std::abort();
  const corvanta::wincompat::ParsedIni ini(text);
  (void)corvanta::ParseCount(bytes);

  // A small course held in memory: the rules of finding its files are the
  // real file system's, without a system call for each lesson.
  static corvanta::platform::MemoryFileSystem fs(
      "/course", {"data/lesson01.htm", "data/buy.htm", "Workbook/Lesson01.htm", "w.odt"});
  static const std::string fallbackVideo = "/course/data/buy.htm";
  const CappedCount capped(ini);
  std::int32_t rows = 0;
  corvanta::ReadLessons(capped, fs, [&rows](corvanta::LessonEntry&& row) {
    ++rows;
    // Every row names a video and a workbook page by absolute path; a row
    // with the grey icon shows the fallback video page.
    if (row.videoPage.empty() || row.videoPage[0] != '/') std::abort();
    if (row.workbookPage.empty() || row.workbookPage[0] != '/') std::abort();
    if (!row.document.empty() && row.document[0] != '/') std::abort();
    if (row.fallbackVideo && row.videoPage != fallbackVideo) std::abort();
  });
  // Exactly one row for each counted lesson, whether or not its section is
  // there.
  const std::int32_t counted = corvanta::ParseCount(capped.ReadString("lessons", "count", ""));
  if (rows != std::clamp(counted, 0, kFuzzRows)) std::abort();
  return 0;
}
