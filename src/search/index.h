#pragma once

// Search across the course: an index of every lesson's title, its page's
// text, its chapters' titles and the student's notes, all folded (case- and
// accent-blind), held in SQLite's full-text search. It is kept in a file of
// the user's cache from one run to the next (or in memory), built a batch
// of lessons at a time while it answers: what it holds so far is searched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "practice/chapters.h"
#include "practice/rules.h"
#include "search/tokenizer.h"

namespace corvanta::search {

// What a lesson offers to search.
struct LessonText {
  std::string title = {};
  std::string page = {};  // the text of its video page
  std::vector<practice::Chapter> chapters = {};
  practice::Notes notes = {};
  std::string chaptersFile = {};  // the chapters file read (its path), "" for none
  std::string workbook = {};      // the text of its workbook page
};

// What tells a lesson held unchanged without reading it: its page's file,
// the chapters file it named, its notes and its workbook page's file.
struct Stamp {
  platform::FileStamp page = {};
  std::string chaptersFile = {};
  platform::FileStamp chapters = {};
  std::uint64_t notes = 0;  // NotesSum()
  platform::FileStamp workbook = {};
  bool operator==(const Stamp&) const = default;
};
std::uint64_t NotesSum(const practice::Notes& notes);

// A lesson found, and where: the first of its title, its chapters, its
// notes, its page and its workbook page that has every word of the query.
struct Match {
  enum class Where { kTitle, kChapter, kNote, kPage, kWorkbook };
  std::size_t row = 0;
  Where where = Where::kTitle;
  std::optional<double> time = {};  // a chapter's start, a note's time
  std::string text = {};            // the chapter's title, the note, words of the page or workbook
  bool operator==(const Match&) const = default;
};

class Index {
 public:
  // One in memory, kept by nothing (a course searched without keeping
  // anything, and the tests).
  Index();
  // The one in the file at `path` (OpenIndex). Throws Error when it can be
  // neither read nor made.
  explicit Index(const std::string& path);
  ~Index();
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;

  // A lesson the index holds from before, under its key.
  struct Held {
    std::int64_t id = 0;
    std::string key;
    Stamp stamp;
  };
  std::vector<Held> HeldLessons() const;
  // The lessons held shown at catalogue rows: found there from now on.
  void Place(const std::vector<std::pair<std::int64_t, const std::vector<std::size_t>*>>& places);

  // A lesson read, to be held under `key` in place of what the key held;
  // its texts as the index's columns, with their tokens made ahead
  // (PrepareColumns) or none.
  struct Entry {
    std::string key;
    std::vector<std::size_t> rows;
    Stamp stamp;
    LessonText text;
    std::vector<PreparedText> columns = {};
  };
  // The lesson's texts as the index's columns hold them, tokens made.
  static std::vector<PreparedText> PrepareColumns(const LessonText& text);
  // The index is kept in so many files (or databases in memory), written
  // side by side: a lesson is in the one its key names.
  static constexpr std::size_t kShards = 2;
  static std::size_t ShardFor(std::string_view key);
  // Holds them all, in one transaction a file, each at its rows. From any
  // thread; entries of different files may be put at once.
  void Put(const std::vector<Entry>& entries);
  // Forgets every lesson whose key is not among `keys`.
  void KeepOnly(const std::unordered_set<std::string>& keys);
  // The lesson of `row`, under a key of its own.
  void Add(std::size_t row, const LessonText& lesson);

  // The rows of the lessons in which every word of `query` begins a word,
  // in order; none for a query without words.
  std::vector<std::size_t> Rows(std::string_view query) const;
  // Where the lesson of `row` matches `query`: for the rows shown.
  std::optional<Match> Describe(std::size_t row, std::string_view query) const;
  // Rows() with each described.
  std::vector<Match> Find(std::string_view query) const;
  // How many rows it has lessons at.
  std::size_t Size() const;

 private:
  void Put(std::size_t shard, const std::vector<const Entry*>& entries);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvanta::search
