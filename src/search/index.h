#pragma once

// Search across the course: an index of every lesson's title, its page's
// text, its chapters' titles and the student's notes, all folded (case- and
// accent-blind). It is built a lesson at a time, on a thread of its own,
// and answers while it grows: what has been read so far is searched.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "practice/chapters.h"
#include "practice/rules.h"

namespace corvanta::search {

// What a lesson offers to search.
struct LessonText {
  std::string title = {};
  std::string page = {};  // the text of its video page
  std::vector<practice::Chapter> chapters = {};
  practice::Notes notes = {};
};

// A lesson found, and where: the first of its title, its chapters, its
// notes and its page that has every word of the query.
struct Match {
  enum class Where { kTitle, kChapter, kNote, kPage };
  std::size_t row = 0;
  Where where = Where::kTitle;
  std::optional<double> time = {};  // a chapter's start, a note's time
  std::string text = {};            // the chapter's title, the note, words of the page
  bool operator==(const Match&) const = default;
};

class Index {
 public:
  // Adds the lesson of row `row`. From any one thread; Find may run
  // meanwhile.
  void Add(std::size_t row, const LessonText& lesson);
  // The rows of the lessons in which every word of `query` begins a word,
  // in order; none for a query without words. Quick for any number found.
  std::vector<std::size_t> Rows(std::string_view query) const;
  // Where the lesson of `row` matches `query`: for the rows shown.
  std::optional<Match> Describe(std::size_t row, std::string_view query) const;
  // Rows() with each described.
  std::vector<Match> Find(std::string_view query) const;
  std::size_t Size() const;

 private:
  struct Field {
    Match::Where where;
    std::optional<double> time;
    std::string text;    // as written (the page's: its text)
    std::string folded;  // as search compares it
  };
  struct Lesson {
    std::size_t row;
    std::vector<Field> fields;
  };
  // A block of lessons' words, sorted, each with the lessons that have it.
  struct Segment {
    std::vector<std::string> words;
    std::vector<std::uint32_t> starts;    // per word: where its lessons start
    std::vector<std::uint32_t> postings;  // lessons (their place in lessons_)
  };
  void Seal();  // makes a segment of the lessons added since the last one
  std::vector<std::uint32_t> LessonsWith(std::string_view word) const;
  std::vector<std::uint32_t> Matching(const std::vector<std::string>& words) const;
  Match Where(const Lesson& lesson, const std::vector<std::string>& words) const;
  static bool HasEveryWord(const Lesson& lesson, const std::vector<std::string>& words);

  mutable std::shared_mutex mutex_;
  std::vector<Lesson> lessons_;
  std::vector<Segment> segments_;
  std::size_t sealed_ = 0;             // lessons in segments; the rest are searched one by one
  std::vector<std::uint32_t> places_;  // by row: the lesson's place in lessons_, + 1
};

// Builds `index` from `lessons` rows, each read by `read` (its page's file
// read and its text taken out: most of the work), on `threads` threads;
// `progress` hears how many rows are in after each block, and `stop` ends
// it early, between one page and the next. The rows reach the index in blocks, each as soon as it
// is read.
void BuildIndex(Index& index, std::size_t lessons,
                const std::function<LessonText(std::size_t row)>& read, unsigned threads,
                const std::function<void(std::size_t done)>& progress,
                const std::function<bool()>& stop);

// The words of folded text: runs of letters and digits (any character
// beyond ASCII counts as a letter).
std::vector<std::string> WordsOf(std::string_view folded);
// The same, as views of `folded`, added to `words`.
void WordsIn(std::string_view folded, std::vector<std::string_view>& words);

// `text` with each run of blanks (space, tab, line breaks, form feed) one
// space, and none at either end.
std::string OneBlankEach(std::string_view text);

// The text of an HTML page as a student reads it: its body's text, scripts,
// styles and comments left out, character references read.
std::string PageText(std::string_view html);

// A lesson's page as search reads it: its text, and the address its
// video's chapters track names (the `src` of the first
// <track kind="chapters">, as written; "" for none).
struct PageRead {
  std::string text;
  std::string chapters;
};
// A page nested deeper than any course page (html/parse.h) gives nothing.
PageRead ReadPage(std::string_view html);

}  // namespace corvanta::search
