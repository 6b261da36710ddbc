#include "core/catalogue.h"

#include <algorithm>
#include <limits>

#include "platform/ini.h"
#include "platform/paths.h"

namespace corvanta {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

CountReading ParseHex(std::string_view digits) {
  using Form = CountReading::Form;
  if (digits.empty()) return {0, Form::kNotANumber};
  std::uint32_t value = 0;
  int significant = 0;
  for (const char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return {0, Form::kNotANumber};
    if (value != 0 || d != 0) ++significant;
    if (significant > 8) return {0, Form::kOutOfRange};
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  return {static_cast<std::int32_t>(value), Form::kHexadecimal};
}

CountReading ParseDecimal(std::string_view text) {
  using Form = CountReading::Form;
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return {0, Form::kNotANumber};
  std::int64_t value = 0;
  const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                      : std::numeric_limits<std::int32_t>::max();
  for (const char c : text) {
    if (c < '0' || c > '9') return {0, Form::kNotANumber};
    value = value * 10 + (c - '0');
    if (value > limit) return {0, Form::kOutOfRange};
  }
  return {static_cast<std::int32_t>(negative ? -value : value), Form::kDecimal};
}

}  // namespace

CountReading ReadCount(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (text.empty()) return {0, CountReading::Form::kEmpty};
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) return ParseHex(text.substr(prefix.size()));
  }
  return ParseDecimal(text);
}

std::int32_t ParseCount(std::string_view text) { return ReadCount(text).value; }

void ReadLessons(const platform::IniFile& ini, platform::FileSystem& fs,
                 const std::function<void(LessonEntry&&)>& addRow) {
  std::int32_t count = ParseCount(ini.ReadString("lessons", "count", ""));
  if (count > kMaxLessons) count = kMaxLessons;
  for (std::int32_t n = 1; n <= count; ++n) {
    const std::string section = "l" + std::to_string(n);
    LessonEntry row;
    row.title = ini.ReadString(section, "title", "");

    std::string video = ini.ReadString(section, "vsource", "");
    if (!fs.Exists(video)) video = kFallbackVideoPage;
    row.videoPage = fs.Expand(video);

    std::string page = ini.ReadString(section, "hsource", "");
    if (!fs.Exists(page)) page = kFallbackWorkbookPage;
    row.workbookPage = fs.Expand(page);

    std::string document = ini.ReadString(section, "wsource", "");
    if (!fs.Exists(document)) document.clear();
    row.document = fs.Expand(document);

    // Compared with the text as written, before expansion: a catalogue that
    // names the fallback page itself gets the grey icon too.
    row.fallbackVideo = video == kFallbackVideoPage;
    addRow(std::move(row));
  }
}

std::optional<std::vector<LessonEntry>> LoadCatalogue(platform::FileSystem& fs) {
  if (!fs.Exists(kCataloguePath)) return std::nullopt;
  const std::unique_ptr<platform::IniFile> ini =
      platform::OpenIniFile(fs.Expand(kCataloguePath), kMaxCatalogueBytes);
  if (ini == nullptr) return std::nullopt;
  std::vector<LessonEntry> rows;
  rows.reserve(static_cast<std::size_t>(
      std::clamp(ParseCount(ini->ReadString("lessons", "count", "")), 0, kMaxLessons)));
  ReadLessons(*ini, fs, [&rows](LessonEntry&& row) { rows.push_back(std::move(row)); });
  return rows;
}

std::optional<std::vector<LessonEntry>> LoadCatalogue() {
  platform::RealFileSystem fs;
  return LoadCatalogue(fs);
}

}  // namespace corvanta
