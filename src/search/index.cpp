#include "search/index.h"

#include <algorithm>
#include <mutex>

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
std::string Around(const std::string& text, const std::string& folded, const std::string& word) {
  const std::size_t at = folded.find(word);
  // Folding keeps most texts' lengths; where it did not, the start will do.
  const std::size_t place = at != std::string::npos && folded.size() == text.size() ? at : 0;
  std::size_t from = place > kAround ? place - kAround : 0;
  std::size_t to = std::min(text.size(), place + word.size() + kAround);
  while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
  while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
  std::string out = (from > 0 ? "\u2026" : "") + text.substr(from, to - from) +
                    (to < text.size() ? "\u2026" : "");
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

}  // namespace

std::vector<std::string> WordsOf(std::string_view folded) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= folded.size(); ++i) {
    if (i < folded.size() && WordCharacter(static_cast<unsigned char>(folded[i]))) continue;
    if (i > start) words.emplace_back(folded.substr(start, i - start));
    start = i + 1;
  }
  return words;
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
  lessons_.push_back(std::move(kept));
  if (lessons_.size() - sealed_ >= kSegmentLessons) Seal();
}

void Index::Seal() {
  // (Under the lock.) Each lesson's words once, then all sorted by word.
  std::vector<std::pair<std::string, std::uint32_t>> pairs;
  for (std::size_t i = sealed_; i < lessons_.size(); ++i) {
    std::vector<std::string> words;
    for (const Field& f : lessons_[i].fields) {
      std::vector<std::string> more = WordsOf(f.folded);
      words.insert(words.end(), std::make_move_iterator(more.begin()),
                   std::make_move_iterator(more.end()));
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (std::string& w : words) pairs.emplace_back(std::move(w), static_cast<std::uint32_t>(i));
  }
  std::sort(pairs.begin(), pairs.end());
  Segment segment;
  for (auto& [word, lesson] : pairs) {
    if (segment.words.empty() || segment.words.back() != word) {
      segment.words.push_back(std::move(word));
      segment.starts.push_back(static_cast<std::uint32_t>(segment.postings.size()));
    }
    segment.postings.push_back(lesson);
  }
  segment.starts.push_back(static_cast<std::uint32_t>(segment.postings.size()));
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

std::vector<Match> Index::Find(std::string_view query) const {
  const std::vector<std::string> words = WordsOf(platform::Fold(query));
  if (words.empty()) return {};
  std::shared_lock lock(mutex_);
  // The sealed lessons through their words, the rest one by one.
  std::vector<std::uint32_t> candidates = LessonsWith(words[0]);
  for (std::size_t i = 1; i < words.size() && !candidates.empty(); ++i) {
    const std::vector<std::uint32_t> more = LessonsWith(words[i]);
    std::vector<std::uint32_t> both;
    std::set_intersection(candidates.begin(), candidates.end(), more.begin(), more.end(),
                          std::back_inserter(both));
    candidates = std::move(both);
  }
  std::vector<Match> matches;
  for (const std::uint32_t i : candidates) matches.push_back(Where(lessons_[i], words));
  for (std::size_t i = sealed_; i < lessons_.size(); ++i) {
    bool all = true;
    for (const std::string& word : words) {
      bool found = false;
      for (const Field& f : lessons_[i].fields) found = found || HasAll(f.folded, {word});
      all = all && found;
    }
    if (all) matches.push_back(Where(lessons_[i], words));
  }
  std::sort(matches.begin(), matches.end(),
            [](const Match& a, const Match& b) { return a.row < b.row; });
  return matches;
}

std::size_t Index::Size() const {
  std::shared_lock lock(mutex_);
  return lessons_.size();
}

}  // namespace corvanta::search
