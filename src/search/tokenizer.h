#pragma once

// The index's words, folded by the platform's tables (GLib, the Windows API)
// as search has always compared them, in every script: an FTS5 tokenizer of
// the program's own, so that the index holds folded words while the text it
// keeps, and shows around a match, stays as written.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::sqlite {
class Database;
}

namespace corvanta::search {

// The tokenizer's name in a table's `tokenize` option.
inline constexpr const char* kFoldTokenizer = "corvanta_fold";

// Makes the tokenizer known to the connection: before any use of a table
// made with it. Throws Error when FTS5 is missing.
void AddFoldTokenizer(sqlite::Database& db);

// Each word of `text`, folded, with the bytes of `text` it came from.
void ForEachToken(
    std::string_view text,
    const std::function<void(std::string_view folded, std::size_t start, std::size_t end)>& token);

// A text's tokens made ahead, on a thread that reads pages, so that the one
// thread that writes the index hands them to FTS5 rather than folding the
// text itself: the most of a write's work, spread over the readers.
struct PreparedText {
  std::string text;                        // the text as it will be written
  std::string folded;                      // its tokens, one after another
  std::vector<std::array<int, 4>> tokens;  // each: its place in folded, its size, start, end
};
PreparedText Prepare(std::string text);

// While one lives, a text written on this thread that is one of `prepared`
// (byte for byte) is given their tokens.
class UsingPrepared {
 public:
  explicit UsingPrepared(const std::vector<PreparedText>& prepared);
  ~UsingPrepared();
  UsingPrepared(const UsingPrepared&) = delete;
  UsingPrepared& operator=(const UsingPrepared&) = delete;

 private:
  const std::vector<PreparedText>* before_;
};

}  // namespace corvanta::search
