#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/course_paths.h"

namespace corvanta::platform {
class FileSystem;
}  // namespace corvanta::platform
namespace corvanta::wincompat {
class IniFile;
}  // namespace corvanta::wincompat

namespace corvanta {

// One lesson of the catalogue, as the lesson list shows it and the commands
// use it. Every path is absolute, tested and expanded once when the
// catalogue was loaded.
struct LessonEntry {
  std::string title;
  // The lesson's video page, or the fallback page when its own is missing.
  std::string videoPage;
  // The lesson's workbook page, or the fallback page when its own is missing.
  std::string workbookPage;
  // The workbook document; "" when the lesson has none.
  std::string document;
  // The row shows the fallback video page (the grey icon).
  bool fallbackVideo = false;
  // The workbook page is the fallback page: the lesson has none of its own.
  bool fallbackWorkbook = false;

  // The row's picture in the list's icons: 0 violet, 1 grey.
  int ImageIndex() const { return fallbackVideo ? 1 : 0; }

  bool operator==(const LessonEntry&) const = default;
};

// The lessons of a catalogue, in order. Every text is kept in one buffer and
// a lesson is four positions in it; a text equal to the previous lesson's
// is stored once. A course of 100,000 lessons so takes a few megabytes
// instead of tens, and at start-up the memory first touched is most of the
// time the student waits.
//
// A table made from a reader holds `size` lessons and reads each one (its
// values, its files tested and expanded) once: when it is first asked for,
// or when ReadAll comes to it, whichever is first. The window shows the
// table as soon as the lessons are counted while the loader's thread reads
// them all; the two may work on one table at the same time.
class LessonTable {
 public:
  using Reader = std::function<LessonEntry(std::size_t row)>;

  LessonTable();
  LessonTable(std::size_t size, Reader reader);
  LessonTable(LessonTable&&) noexcept = default;
  LessonTable& operator=(LessonTable&&) noexcept = default;
  LessonTable(const LessonTable&) = delete;
  LessonTable& operator=(const LessonTable&) = delete;
  ~LessonTable();

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  void push_back(const LessonEntry& row);

  // A lesson, made from the table as it is asked for.
  LessonEntry operator[](std::size_t row) const;
  LessonEntry at(std::size_t row) const;  // throws std::out_of_range
  std::vector<LessonEntry> Rows() const;

  // Every lesson has been read: from now on no change to the course's files
  // changes a row.
  bool Complete() const;

  // Reads, in order, every lesson not read yet, until all are or `stop` is
  // asked for. What it does stays valid when the table has been moved or
  // destroyed meanwhile: the work holds what it reads into.
  std::function<void(std::stop_token stop)> Completion() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// No course's catalogue comes near this size (100,000 lessons take about
// 15 MB); a larger file is read as one that cannot be read, so that neither
// memory nor the student's time goes into it.
inline constexpr std::size_t kMaxCatalogueBytes = 64u << 20;

// Every counted lesson costs a row even when its section is missing, so a
// count of two thousand million would ask for that many rows. No real course
// comes near this.
inline constexpr std::int32_t kMaxLessons = 100000;

// "count" as a 32-bit integer: optional sign and decimal digits, or one of
// the prefixes $ x X 0x 0X and at most eight significant hexadecimal digits
// taken as a two's-complement pattern. Anything else is 0.
std::int32_t ParseCount(std::string_view text);

// The same reading, with the form the text was taken in.
struct CountReading {
  enum class Form {
    kDecimal,
    kHexadecimal,
    kEmpty,       // nothing written: 0
    kNotANumber,  // 0
    kOutOfRange,  // beyond 32 bits: 0
  };
  std::int32_t value = 0;
  Form form = Form::kEmpty;
};
CountReading ReadCount(std::string_view text);

// The number of lessons an open catalogue lists: its count, capped at
// kMaxLessons; 0 for a count that is not positive.
std::int32_t LessonCount(const wincompat::IniFile& ini);

// Reads lessons 1..LessonCount(ini) in order, putting the fallback pages in
// place of missing ones. Each row is handed to `addRow` as soon as it is
// complete.
void ReadLessons(const wincompat::IniFile& ini, platform::FileSystem& fs,
                 const std::function<void(LessonEntry&&)>& addRow);

// Reads and decodes an INI file of the course (see DecodeCourseText). A
// regular file that cannot be read, or that is larger than `maxBytes`, gives
// an empty INI, so every lookup gives its default. Anything that is not a
// regular file (a folder, a named pipe, a device) gives nothing: it is no
// INI file at all.
std::unique_ptr<wincompat::IniFile> OpenIniFile(const std::string& path, std::size_t maxBytes);

// The catalogue of the course in the working directory, or nothing when
// ".\data\lessons.ini" is missing or is not a regular file (a folder, a
// named pipe, a device).
// The lessons are read as the table is asked for them (see LessonTable),
// through `fs`, which the table keeps.
std::optional<LessonTable> LoadCatalogue(std::shared_ptr<platform::FileSystem> fs);
std::optional<LessonTable> LoadCatalogue();

}  // namespace corvanta
