#pragma once

// Search across the course: an index of every lesson's title, its page's
// text, its chapters' titles and the student's notes, all folded (case- and
// accent-blind). It is built a lesson at a time, on a thread of its own,
// and answers while it grows: what has been read so far is searched.
#include <cstddef>
#include <cstdint>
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
  std::string title;
  std::string page;  // the text of its video page
  std::vector<practice::Chapter> chapters;
  practice::Notes notes;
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
  // The lessons in which every word of `query` begins a word, by row; none
  // for a query without words.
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
  Match Where(const Lesson& lesson, const std::vector<std::string>& words) const;

  mutable std::shared_mutex mutex_;
  std::vector<Lesson> lessons_;
  std::vector<Segment> segments_;
  std::size_t sealed_ = 0;  // lessons in segments; the rest are searched one by one
};

// The words of folded text: runs of letters and digits (any character
// beyond ASCII counts as a letter).
std::vector<std::string> WordsOf(std::string_view folded);

// The text of an HTML page as a student reads it: its body's text, scripts,
// styles and comments left out, character references read.
std::string PageText(std::string_view html);

}  // namespace corvanta::search
