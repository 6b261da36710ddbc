// Arbitrary bytes as a course catalogue: decoding, INI parsing, the count
// syntax and the loading of every counted lesson against a small real course.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/catalogue.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

// Lesson 2001 is read exactly as lesson 2 is; larger counts only slow the
// run down, so the lessons read are capped while the count's text is still
// parsed whole.
class CappedCount final : public corvanta::platform::IniFile {
 public:
  explicit CappedCount(const corvanta::platform::IniFile& ini) : ini_(ini) {}
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override {
    std::string value = ini_.ReadString(section, key, defaultValue);
    if (corvanta::platform::FoldCase(section) == "lessons" &&
        corvanta::platform::FoldCase(key) == "count" && corvanta::ParseCount(value) > 2000) {
      value = "2000";
    }
    return value;
  }

 private:
  const corvanta::platform::IniFile& ini_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir = (std::filesystem::temp_directory_path() / "courseware-fuzz-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) std::abort();
  for (const char* f : {"data/lesson01.htm", "data/buy.htm", "Workbook/Lesson01.htm", "w.odt"}) {
    std::filesystem::create_directories(std::filesystem::path(dir) / f);
    std::filesystem::remove(std::filesystem::path(dir) / f);
    std::ofstream(std::filesystem::path(dir) / f) << "x";
  }
  std::filesystem::create_directories(std::filesystem::path(dir) / "data/dir.htm");
  std::filesystem::current_path(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = corvanta::platform::DecodeCourseText(bytes);
  if (!corvanta::platform::IsValidUtf8(text)) std::abort();
  const corvanta::platform::ParsedIni ini(text);
  (void)corvanta::ParseCount(bytes);

  corvanta::platform::RealFileSystem fs;
  std::int32_t rows = 0;
  corvanta::ReadLessons(CappedCount(ini), fs, [&rows](corvanta::LessonEntry&& row) {
    ++rows;
    // Every row names a video and a workbook page by absolute path.
    if (row.subItems[0].empty() || row.subItems[0][0] != '/') std::abort();
    if (row.subItems[1].empty() || row.subItems[1][0] != '/') std::abort();
    if (row.imageIndex != 0 && row.imageIndex != 1) std::abort();
  });
  if (rows > corvanta::kMaxLessons) std::abort();
  return 0;
}
