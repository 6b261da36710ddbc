/*
 * Reads the course's catalogue, an INI file with a lesson count and a section per lesson, into a
 * table that fills as lessons are asked for. LoadCatalogue opens the file and takes the count; the
 * table then calls ReadLessonWith for a lesson it has not stored yet and keeps the result. The
 * table shares its state with the job that Completion returns, and one lock covers the reader, the
 * text buffer and the rows. ReadLessons goes through the same reading without a table.
 */
#include "core/catalogue.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "platform/files.h"
#include "platform/paths.h"
#include "wincompat/ini.h"
#include "wincompat/text.h"

namespace corvanta {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Leading zeros do not count towards the eight digits: 0x00000000FF is 255. The bits are then
// taken as signed, so FFFFFFFF gives -1. A ninth significant digit ends the reading before later
// characters are looked at.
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
  // The negative side reaches one further: -2147483648 is read, 2147483648 is out of range. The
  // value is held in 64 bits and tested after each digit, so it cannot overflow however long the
  // text is.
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

struct LessonTable::State {
  // A place in texts, kept as an offset because the buffer may move when it grows.
  struct Text {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
  };
  struct Row {
    Text title, videoPage, workbookPage, document;
    bool fallbackVideo = false;
    bool fallbackWorkbook = false;
  };

  // The window's thread and the loader's may both read lessons into the
  // table; each lesson is read, and every text stored, under this lock.
  mutable std::mutex lock;
  Reader reader;
  std::string texts;
  std::vector<Row> rows;
  // For each lesson: 1 + its place in rows, 0 while it is unread.
  std::vector<std::uint32_t> where;
  std::size_t unread = 0;

  // The view is good until the next Store appends to texts.
  std::string_view View(Text text) const {
    return std::string_view(texts).substr(text.at, text.size);
  }

  Text Store(std::string_view text, Text previous) {
    // The comparison is with the row stored last, which is the preceding lesson only when lessons
    // are read in order. It goes field by field, so a run of lessons on the fallback page keeps
    // one copy of that path.
    if (!rows.empty() && View(previous) == text) return previous;
    // A lesson's texts are capped (2047 characters a value, a path of the
    // system's length) and so are the lessons, which keeps the buffer far
    // below 4 GiB; this holds it there whatever comes.
    if (texts.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("lesson table");
    }
    const Text stored{static_cast<std::uint32_t>(texts.size()),
                      static_cast<std::uint32_t>(text.size())};
    texts += text;
    return stored;
  }

  std::uint32_t Append(const LessonEntry& row) {
    const Row previous = rows.empty() ? Row{} : rows.back();
    Row stored;
    stored.title = Store(row.title, previous.title);
    stored.videoPage = Store(row.videoPage, previous.videoPage);
    stored.workbookPage = Store(row.workbookPage, previous.workbookPage);
    stored.document = Store(row.document, previous.document);
    stored.fallbackVideo = row.fallbackVideo;
    stored.fallbackWorkbook = row.fallbackWorkbook;
    rows.push_back(stored);
    // The size after the push is 1 + the new row's index, the form kept in where.
    return static_cast<std::uint32_t>(rows.size());
  }

  // With the lock held.
  const Row& Stored(std::size_t row) {
    // If the reader throws, where and unread are unchanged and the next request tries again. The
    // reader must not use the table itself, whose lock is already held.
    if (where[row] == 0) {
      where[row] = Append(reader(row));
      --unread;
    }
    // The reference holds until the next Append, which may move the rows.
    return rows[where[row] - 1];
  }

  LessonEntry Entry(std::size_t row) {
    const std::lock_guard hold(lock);
    const Row& r = Stored(row);
    // The texts are copied before the lock is released, because another thread's read may then
    // move the buffer.
    return {std::string(View(r.title)),
            std::string(View(r.videoPage)),
            std::string(View(r.workbookPage)),
            std::string(View(r.document)),
            r.fallbackVideo,
            r.fallbackWorkbook};
  }
};

// Behind a shared pointer the state stays put when the table is moved, which a mutex could not do
// by itself. A table that has been moved from has no state and must be assigned to before it is
// used again.
LessonTable::LessonTable() : state_(std::make_shared<State>()) {}

LessonTable::LessonTable(std::size_t size, Reader reader) : LessonTable() {
  state_->reader = std::move(reader);
  // The full length is set at once, so size() is right before any lesson has been read.
  state_->where.assign(size, 0);
  state_->unread = size;
}

LessonTable::~LessonTable() = default;

std::size_t LessonTable::size() const { return state_->where.size(); }

void LessonTable::push_back(const LessonEntry& row) {
  const std::lock_guard hold(state_->lock);
  // The row is stored here and now, so unread stays as it was.
  state_->where.push_back(state_->Append(row));
}

// There is no range check here: row must be below size().
LessonEntry LessonTable::operator[](std::size_t row) const { return state_->Entry(row); }

LessonEntry LessonTable::at(std::size_t row) const {
  if (row >= size()) throw std::out_of_range("lesson table");
  return (*this)[row];
}

std::vector<LessonEntry> LessonTable::Rows() const {
  std::vector<LessonEntry> rows;
  rows.reserve(size());
  // This reads the lessons still unread, taking the lock anew for each.
  for (std::size_t i = 0; i < size(); ++i) rows.push_back((*this)[i]);
  return rows;
}

bool LessonTable::Complete() const {
  const std::lock_guard hold(state_->lock);
  // An empty table, or one built with push_back alone, is complete from the start.
  return state_->unread == 0;
}

std::function<void(std::stop_token)> LessonTable::Completion() const {
  return [state = state_](std::stop_token stop) {
    // The lock is taken lesson by lesson, so that the window, asking for
    // the lessons it draws, never waits for more than one.
    for (std::size_t row = 0; row < state->where.size() && !stop.stop_requested(); ++row) {
      const std::lock_guard hold(state->lock);
      // A lesson already stored costs just a look at where. A stop request takes effect between
      // lessons, after the one being read.
      state->Stored(row);
    }
  };
}

CountReading ReadCount(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (text.empty()) return {0, CountReading::Form::kEmpty};
  // The prefix must follow the blanks directly: "-$10" goes on to ParseDecimal, which refuses it.
  // A prefix without digits, such as "0x", is not a number.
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
  // Empty means not expanded yet. The cache needs no lock of its own: a table calls its reader
  // under the table's lock, and ReadLessons has a set to itself.
  if (expanded.empty()) expanded = fs.Expand(path);
  return expanded;
}

LessonEntry ReadLessonWith(const wincompat::IniFile& ini, platform::FileSystem& fs, std::int32_t n,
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
  const bool ownPage = fs.Exists(page);
  row.workbookPage =
      ownPage ? fs.Expand(page) : Fallback(fs, fallbacks.page, kFallbackWorkbookPage);
  row.fallbackWorkbook = !ownPage || page == kFallbackWorkbookPage;

  const std::string document = ini.ReadString(section, "wsource", "");
  // A missing document gets no fallback; the path stays empty.
  if (fs.Exists(document)) row.document = fs.Expand(document);
  return row;
}

}  // namespace

std::int32_t LessonCount(const wincompat::IniFile& ini) {
  // A missing count reads as 0, "-5" becomes 0 and "250000" becomes 100000.
  return std::clamp(ParseCount(ini.ReadString("lessons", "count", "")), 0, kMaxLessons);
}

void ReadLessons(const wincompat::IniFile& ini, platform::FileSystem& fs,
                 const std::function<void(LessonEntry&&)>& addRow) {
  Fallbacks fallbacks;
  const std::int32_t count = LessonCount(ini);
  for (std::int32_t n = 1; n <= count; ++n) addRow(ReadLessonWith(ini, fs, n, fallbacks));
}

std::unique_ptr<wincompat::IniFile> OpenIniFile(const std::string& path, std::size_t maxBytes) {
  platform::FileContents file = platform::ReadRegularFile(path, maxBytes);
  if (file.status == platform::FileContents::Status::kNotAFile) return nullptr;
  // Whatever bytes came with a failed read are dropped, so the decoder gets an empty text.
  if (file.status != platform::FileContents::Status::kRead) file.bytes.clear();
  return std::make_unique<wincompat::ParsedIni>(wincompat::DecodeCourseText(std::move(file.bytes)));
}

std::optional<LessonTable> LoadCatalogue(std::shared_ptr<platform::FileSystem> fs) {
  if (!fs->Exists(kCataloguePath)) return std::nullopt;
  std::shared_ptr<const wincompat::IniFile> ini =
      OpenIniFile(fs->Expand(kCataloguePath), kMaxCatalogueBytes);
  if (ini == nullptr) return std::nullopt;
  auto fallbacks = std::make_shared<Fallbacks>();
  // Rows count from 0 and lessons from 1, so row 0 reads section l1. The reader shares ownership
  // of the parsed file, the file system and the fallbacks, because it runs after this function has
  // returned.
  return LessonTable(
      static_cast<std::size_t>(LessonCount(*ini)), [ini, fs, fallbacks](std::size_t row) {
        return ReadLessonWith(*ini, *fs, static_cast<std::int32_t>(row + 1), *fallbacks);
      });
}

std::optional<LessonTable> LoadCatalogue() {
  return LoadCatalogue(std::make_shared<platform::RealFileSystem>());
}

}  // namespace corvanta
