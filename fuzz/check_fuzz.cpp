// Arbitrary bytes as a course for the checker: the first part (up to the
// first blank line of four NULs) is the catalogue, the rest one lesson page,
// which is also offered as the lesson's video. Nothing may crash or hang,
// and the JSON report must stay one valid UTF-8 document. The course is
// held in memory, read by the checker's own rules: no file is written or
// read for an input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "check/checker.h"
#include "check/html_refs.h"
#include "check/media.h"
#include "check/report.h"
#include "platform/paths.h"
#include "wincompat/text.h"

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
  corvanta::platform::MemoryFileSystem course = corvanta::platform::MemoryFileSystem::WithBytes(
      "/course", {{"data/welcome.htm", "<p>x</p>"},
                  {"data/buy.htm", "<p>x</p>"},
                  {"workbook/welcome.htm", "<p>x</p>"},
                  {"data/lessons.ini", std::string(catalogue)},
                  {"data/lesson01.htm", std::string(page)},
                  {"data/v.mp4", std::string(page)}});
  const corvanta::check::CheckResult result = corvanta::check::CheckCourse(course);
  const std::string json = corvanta::check::JsonReport(result);
  if (!corvanta::wincompat::IsValidUtf8(json)) std::abort();
  (void)corvanta::check::TextReport(result, true);
  return 0;
}
