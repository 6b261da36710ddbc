#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::platform {
class FileSystem;
class IniFile;
}  // namespace corvanta::platform

namespace corvanta {

// One lesson as the lesson list holds it: the title, then the three paths in
// a fixed order, then which lesson icon the row shows.
struct LessonEntry {
  enum SubItem : std::size_t { kVideoSource = 0, kHtmlSource = 1, kWordSource = 2 };
  enum Icon : int { kOwnVideo = 0, kFallbackVideo = 1 };

  std::string caption;
  // Absolute paths; kWordSource is "" when the lesson has no document.
  std::array<std::string, 3> subItems;
  int imageIndex = kOwnVideo;

  bool operator==(const LessonEntry&) const = default;
};

inline constexpr std::string_view kCataloguePath = ".\\data\\lessons.ini";
inline constexpr std::string_view kFallbackVideoPage = ".\\data\\buy.htm";
inline constexpr std::string_view kFallbackWorkbookPage = ".\\workbook\\nopage.htm";

// Every counted lesson costs a row even when its section is missing, so a
// count of two thousand million would ask for that many rows. No real course
// comes near this.
inline constexpr std::int32_t kMaxLessons = 100000;

// "count" as a 32-bit integer: optional sign and decimal digits, or one of
// the prefixes $ x X 0x 0X and at most eight significant hexadecimal digits
// taken as a two's-complement pattern. Anything else is 0.
std::int32_t ParseCount(std::string_view text);

// Reads lessons 1..count (capped at kMaxLessons) from an open catalogue,
// putting the fallback pages in place of missing ones. Each row is handed to
// `addRow` as soon as it is complete.
void ReadLessons(const platform::IniFile& ini, platform::FileSystem& fs,
                 const std::function<void(LessonEntry&&)>& addRow);

// The catalogue of the course in the working directory, or nothing when
// ".\data\lessons.ini" is missing or is a directory.
std::optional<std::vector<LessonEntry>> LoadCatalogue(platform::FileSystem& fs);
std::optional<std::vector<LessonEntry>> LoadCatalogue();

}  // namespace corvanta
