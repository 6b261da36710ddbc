// Arbitrary bytes as a course for the checker: the first part (up to the
// first blank line of four NULs) is the catalogue, the rest one lesson page,
// which is also offered as the lesson's video. Nothing may crash or hang,
// and the JSON report must stay one valid UTF-8 document.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "check/checker.h"
#include "check/html_refs.h"
#include "check/media.h"
#include "check/report.h"
#include "rules/text.h"

namespace {

void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir =
      (std::filesystem::temp_directory_path() / "courseware-checkfuzz-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) std::abort();
  std::filesystem::create_directories(std::filesystem::path(dir) / "data");
  std::filesystem::create_directories(std::filesystem::path(dir) / "workbook");
  for (const char* f : {"data/welcome.htm", "data/buy.htm", "workbook/welcome.htm"}) {
    Write(std::filesystem::path(dir) / f, "<p>x</p>");
  }
  std::filesystem::current_path(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find(std::string_view("\0\0\0\0", 4));
  const std::string_view catalogue = bytes.substr(0, split);
  const std::string_view page =
      split == std::string_view::npos ? std::string_view() : bytes.substr(split + 4);

  // The readers by themselves, on the bytes as they are.
  (void)corvanta::check::FindReferences(page);
  for (const auto& ref : corvanta::check::FindReferences(bytes)) {
    (void)corvanta::check::LocalTarget(ref.value);
  }
  const corvanta::check::ReadAt read = [page](std::uint64_t offset, std::size_t count) {
    return offset >= page.size() ? std::string() : std::string(page.substr(offset, count));
  };
  (void)corvanta::check::SniffMedia(read, page.size());

  // The whole checker on a course made of them.
  Write("data/lessons.ini", catalogue);
  Write("data/lesson01.htm", page);
  Write("data/v.mp4", page);
  const corvanta::check::CheckResult result = corvanta::check::CheckCourse();
  const std::string json = corvanta::check::JsonReport(result);
  if (!corvanta::rules::IsValidUtf8(json)) std::abort();
  (void)corvanta::check::TextReport(result, true);
  return 0;
}
