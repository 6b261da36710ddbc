#include "search/index.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/fold.h"

namespace corvanta::search {
namespace {

// Lessons are gathered into a segment of their words this many at a time.
constexpr std::size_t kSegmentLessons = 2048;
// Words of the page shown with a match on it, before and after.
constexpr std::size_t kAround = 40;

bool WordCharacter(unsigned char c) {
  return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether every word begins a word of `folded`.
bool HasAll(std::string_view folded, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    bool found = false;
    for (std::size_t at = folded.find(word); at != std::string_view::npos;
         at = folded.find(word, at + 1)) {
      if (at == 0 || !WordCharacter(static_cast<unsigned char>(folded[at - 1]))) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// A few words of the page around the first word's place, on a character's
// boundary.
// Where in `text` the first word begins whose folding begins with `word`
// (folded): the start where none does.
std::size_t PlaceOfWord(const std::string& text, const std::string& word) {
  for (std::size_t i = 0; i < text.size();) {
    if (!WordCharacter(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && WordCharacter(static_cast<unsigned char>(text[end]))) ++end;
    if (platform::Fold(std::string_view(text).substr(i, end - i)).starts_with(word)) return i;
    i = end;
  }
  return 0;
}

std::string Around(const std::string& text, const std::string& folded, const std::string& word) {
  // Folding keeps most texts' lengths, and the match's place with them;
  // where it did not (an accent before the match), the word is looked for
  // in the text as written.
  const std::size_t at = folded.find(word);
  const std::size_t place =
      at != std::string::npos && folded.size() == text.size() ? at : PlaceOfWord(text, word);
  // A few words before the match, more after it: a narrow line shows the
  // match itself.
  std::size_t from = place > kAround / 2 ? place - kAround / 2 : 0;
  if (from > 0 && text[from - 1] != ' ') {
    const std::size_t blank = text.find(' ', from);
    if (blank != std::string::npos && blank < place) from = blank + 1;
  }
  std::size_t to = std::min(text.size(), place + word.size() + kAround + kAround / 2);
  while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
  while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
  std::string out = (from > 0 ? "\u2026" : "") + text.substr(from, to - from) +
                    (to < text.size() ? "\u2026" : "");
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

}  // namespace

void WordsIn(std::string_view folded, std::vector<std::string_view>& words) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= folded.size(); ++i) {
    if (i < folded.size() && WordCharacter(static_cast<unsigned char>(folded[i]))) continue;
    if (i > start) words.push_back(folded.substr(start, i - start));
    start = i + 1;
  }
}

std::vector<std::string> WordsOf(std::string_view folded) {
  std::vector<std::string_view> views;
  WordsIn(folded, views);
  return {views.begin(), views.end()};
}

void Index::Add(std::size_t row, const LessonText& lesson) {
  Lesson kept{.row = row, .fields = {}};
  const auto field = [&kept](Match::Where where, std::optional<double> time, std::string text) {
    std::string folded = platform::Fold(text);
    kept.fields.push_back({where, time, std::move(text), std::move(folded)});
  };
  field(Match::Where::kTitle, std::nullopt, lesson.title);
  for (const practice::Chapter& chapter : lesson.chapters) {
    field(Match::Where::kChapter, chapter.start, chapter.title);
  }
  for (const practice::Note& note : lesson.notes) field(Match::Where::kNote, note.time, note.text);
  field(Match::Where::kPage, std::nullopt, lesson.page);
  std::unique_lock lock(mutex_);
  if (places_.size() <= row) places_.resize(row + 1, 0);
  places_[row] = static_cast<std::uint32_t>(lessons_.size() + 1);
  lessons_.push_back(std::move(kept));
  if (lessons_.size() - sealed_ >= kSegmentLessons) Seal();
}

void Index::Seal() {
  // (Under the lock.) Each lesson's words once, then all sorted by word;
  // the words are the lessons' own text until they are kept.
  std::vector<std::pair<std::string_view, std::uint32_t>> pairs;
  std::vector<std::string_view> words;
  for (std::size_t i = sealed_; i < lessons_.size(); ++i) {
    words.clear();
    for (const Field& f : lessons_[i].fields) WordsIn(f.folded, words);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (const std::string_view w : words) pairs.emplace_back(w, static_cast<std::uint32_t>(i));
  }
  std::sort(pairs.begin(), pairs.end());
  Segment segment;
  for (const auto& [word, lesson] : pairs) {
    if (segment.words.empty() || segment.words.back() != word) {
      segment.words.emplace_back(word);
      segment.starts.push_back(static_cast<std::uint32_t>(segment.postings.size()));
    }
    segment.postings.push_back(lesson);
  }
  segment.starts.push_back(static_cast<std::uint32_t>(segment.postings.size()));
  segment.words.shrink_to_fit();
  segment.postings.shrink_to_fit();
  segments_.push_back(std::move(segment));
  sealed_ = lessons_.size();
}

std::vector<std::uint32_t> Index::LessonsWith(std::string_view word) const {
  std::vector<std::uint32_t> found;
  for (const Segment& s : segments_) {
    for (auto it = std::lower_bound(s.words.begin(), s.words.end(), word);
         it != s.words.end() && it->starts_with(word); ++it) {
      const auto w = static_cast<std::size_t>(it - s.words.begin());
      found.insert(found.end(), s.postings.begin() + s.starts[w],
                   s.postings.begin() + s.starts[w + 1]);
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

bool Index::HasEveryWord(const Lesson& lesson, const std::vector<std::string>& words) {
  // Each word in one field or another.
  return std::all_of(words.begin(), words.end(), [&lesson](const std::string& word) {
    return std::any_of(lesson.fields.begin(), lesson.fields.end(),
                       [&word](const Field& f) { return HasAll(f.folded, {word}); });
  });
}

Match Index::Where(const Lesson& lesson, const std::vector<std::string>& words) const {
  for (const Field& f : lesson.fields) {
    if (!HasAll(f.folded, words)) continue;
    return {.row = lesson.row,
            .where = f.where,
            .time = f.time,
            .text = f.where == Match::Where::kPage    ? Around(f.text, f.folded, words[0])
                    : f.where == Match::Where::kTitle ? std::string()
                                                      : f.text};
  }
  // The words are spread over its fields: the title stands for the lesson.
  return {.row = lesson.row, .where = Match::Where::kTitle};
}

std::vector<std::uint32_t> Index::Matching(const std::vector<std::string>& words) const {
  // (Under the lock.) The sealed lessons through their words, the rest one
  // by one.
  std::vector<std::uint32_t> found = LessonsWith(words[0]);
  for (std::size_t i = 1; i < words.size() && !found.empty(); ++i) {
    const std::vector<std::uint32_t> more = LessonsWith(words[i]);
    std::vector<std::uint32_t> both;
    std::set_intersection(found.begin(), found.end(), more.begin(), more.end(),
                          std::back_inserter(both));
    found = std::move(both);
  }
  for (std::size_t i = sealed_; i < lessons_.size(); ++i) {
    if (HasEveryWord(lessons_[i], words)) found.push_back(static_cast<std::uint32_t>(i));
  }
  return found;
}

std::vector<std::size_t> Index::Rows(std::string_view query) const {
  const std::vector<std::string> words = WordsOf(platform::Fold(query));
  if (words.empty()) return {};
  std::shared_lock lock(mutex_);
  std::vector<std::size_t> rows;
  for (const std::uint32_t i : Matching(words)) rows.push_back(lessons_[i].row);
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::optional<Match> Index::Describe(std::size_t row, std::string_view query) const {
  const std::vector<std::string> words = WordsOf(platform::Fold(query));
  if (words.empty()) return std::nullopt;
  std::shared_lock lock(mutex_);
  if (row >= places_.size() || places_[row] == 0) return std::nullopt;
  const Lesson& lesson = lessons_[places_[row] - 1];
  if (!HasEveryWord(lesson, words)) return std::nullopt;
  return Where(lesson, words);
}

std::vector<Match> Index::Find(std::string_view query) const {
  std::vector<Match> matches;
  for (const std::size_t row : Rows(query)) {
    if (std::optional<Match> match = Describe(row, query)) matches.push_back(std::move(*match));
  }
  return matches;
}

void BuildIndex(Index& index, std::size_t lessons,
                const std::function<LessonText(std::size_t row)>& read, unsigned threads,
                const std::function<void(std::size_t done)>& progress,
                const std::function<bool()>& stop) {
  constexpr std::size_t kBlock = 256;
  std::atomic<std::size_t> next{0}, done{0};
  std::mutex told;
  std::size_t reported = 0;  // told in order, whichever thread ends a block first
  const auto work = [&] {
    for (std::size_t from; !stop() && (from = next.fetch_add(kBlock)) < lessons;) {
      const std::size_t to = std::min(lessons, from + kBlock);
      // Stopped between pages, not blocks: a block of long pages took
      // most of a minute, and the window's close waited for it.
      std::size_t row = from;
      for (; row < to && !stop(); ++row) index.Add(row, read(row));
      if (row < to) return;
      const std::size_t now = done.fetch_add(to - from) + (to - from);
      const std::lock_guard lock(told);
      if (now > reported) progress(reported = now);
    }
  };
  std::vector<std::jthread> helpers;
  for (unsigned i = 1; i < std::max(1u, threads); ++i) helpers.emplace_back(work);
  work();
}

std::string OneBlankEach(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::size_t Index::Size() const {
  std::shared_lock lock(mutex_);
  return lessons_.size();
}

}  // namespace corvanta::search
