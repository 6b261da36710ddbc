#include "core/catalogue.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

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

LessonTable::LessonTable(std::size_t size, Reader reader)
    : reader_(std::move(reader)), where_(size, 0) {}

LessonTable::Text LessonTable::Store(std::string_view text, Text previous) const {
  if (!rows_.empty() && View(previous) == text) return previous;
  // A lesson's texts are capped (2047 characters a value, a path of the
  // system's length) and so are the lessons, which keeps the buffer far
  // below 4 GiB; this holds it there whatever comes.
  if (texts_.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("lesson table");
  }
  const Text stored{static_cast<std::uint32_t>(texts_.size()),
                    static_cast<std::uint32_t>(text.size())};
  texts_ += text;
  return stored;
}

std::uint32_t LessonTable::Append(const LessonEntry& row) const {
  const Row previous = rows_.empty() ? Row{} : rows_.back();
  Row stored;
  stored.title = Store(row.title, previous.title);
  stored.videoPage = Store(row.videoPage, previous.videoPage);
  stored.workbookPage = Store(row.workbookPage, previous.workbookPage);
  stored.document = Store(row.document, previous.document);
  stored.fallbackVideo = row.fallbackVideo;
  rows_.push_back(stored);
  return static_cast<std::uint32_t>(rows_.size());
}

void LessonTable::push_back(const LessonEntry& row) { where_.push_back(Append(row)); }

const LessonTable::Row& LessonTable::Stored(std::size_t row) const {
  if (where_[row] == 0) where_[row] = Append(reader_(row));
  return rows_[where_[row] - 1];
}

LessonEntry LessonTable::operator[](std::size_t row) const {
  const Row& r = Stored(row);
  return {std::string(View(r.title)), std::string(View(r.videoPage)),
          std::string(View(r.workbookPage)), std::string(View(r.document)), r.fallbackVideo};
}

LessonEntry LessonTable::at(std::size_t row) const {
  if (row >= where_.size()) throw std::out_of_range("lesson table");
  return (*this)[row];
}

std::vector<LessonEntry> LessonTable::Rows() const {
  std::vector<LessonEntry> rows;
  rows.reserve(where_.size());
  for (std::size_t i = 0; i < where_.size(); ++i) rows.push_back((*this)[i]);
  return rows;
}

CountReading ReadCount(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (text.empty()) return {0, CountReading::Form::kEmpty};
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) return ParseHex(text.substr(prefix.size()));
  }
  return ParseDecimal(text);
}

std::int32_t ParseCount(std::string_view text) { return ReadCount(text).value; }

namespace {

// The fallback pages stand in for every lesson whose own page is missing,
// which in a course still being written is most of them: expanded once.
struct Fallbacks {
  std::string video, page;
};

const std::string& Fallback(platform::FileSystem& fs, std::string& expanded,
                            std::string_view path) {
  if (expanded.empty()) expanded = fs.Expand(path);
  return expanded;
}

LessonEntry ReadLessonWith(const platform::IniFile& ini, platform::FileSystem& fs, std::int32_t n,
                           Fallbacks& fallbacks) {
  const std::string section = "l" + std::to_string(n);
  LessonEntry row;
  row.title = ini.ReadString(section, "title", "");

  const std::string video = ini.ReadString(section, "vsource", "");
  const bool ownVideo = fs.Exists(video);
  row.videoPage = ownVideo ? fs.Expand(video) : Fallback(fs, fallbacks.video, kFallbackVideoPage);
  // Compared with the text as written, before expansion: a catalogue that
  // names the fallback page itself gets the grey icon too.
  row.fallbackVideo = !ownVideo || video == kFallbackVideoPage;

  const std::string page = ini.ReadString(section, "hsource", "");
  row.workbookPage =
      fs.Exists(page) ? fs.Expand(page) : Fallback(fs, fallbacks.page, kFallbackWorkbookPage);

  const std::string document = ini.ReadString(section, "wsource", "");
  if (fs.Exists(document)) row.document = fs.Expand(document);
  return row;
}

}  // namespace

std::int32_t LessonCount(const platform::IniFile& ini) {
  return std::clamp(ParseCount(ini.ReadString("lessons", "count", "")), 0, kMaxLessons);
}

void ReadLessons(const platform::IniFile& ini, platform::FileSystem& fs,
                 const std::function<void(LessonEntry&&)>& addRow) {
  Fallbacks fallbacks;
  const std::int32_t count = LessonCount(ini);
  for (std::int32_t n = 1; n <= count; ++n) addRow(ReadLessonWith(ini, fs, n, fallbacks));
}

std::optional<LessonTable> LoadCatalogue(std::shared_ptr<platform::FileSystem> fs) {
  if (!fs->Exists(kCataloguePath)) return std::nullopt;
  std::shared_ptr<const platform::IniFile> ini =
      platform::OpenIniFile(fs->Expand(kCataloguePath), kMaxCatalogueBytes);
  if (ini == nullptr) return std::nullopt;
  auto fallbacks = std::make_shared<Fallbacks>();
  return LessonTable(
      static_cast<std::size_t>(LessonCount(*ini)), [ini, fs, fallbacks](std::size_t row) {
        return ReadLessonWith(*ini, *fs, static_cast<std::int32_t>(row + 1), *fallbacks);
      });
}

std::optional<LessonTable> LoadCatalogue() {
  return LoadCatalogue(std::make_shared<platform::RealFileSystem>());
}

}  // namespace corvanta
