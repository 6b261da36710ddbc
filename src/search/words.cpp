/*
 * Cuts text into words, tests whether given words begin words of a text, evens out blanks and
 * builds FTS5 queries, with WordCharacter deciding for both cutting and testing where a word ends.
 */
#include "search/words.h"

namespace corvanta::search {

bool WordCharacter(unsigned char c) {
  return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void WordsIn(std::string_view folded, std::vector<std::string_view>& words) {
  std::size_t start = 0;
  // Runs one step past the end so that a word reaching the end is added too.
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

bool BeginsWordsOf(std::string_view folded, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    bool found = false;
    // A match inside a word does not count, so the search goes on: "car" in "scar cart" is passed
    // over at 1 and found at 5.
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

// "ab" and "cd" give "ab"* AND "cd"*, the star asking for beginnings. A quote within a word is
// doubled, as FTS5 strings need; no words give an empty query.
std::string QueryOf(const std::vector<std::string>& words, bool beginnings) {
  std::string query;
  for (const std::string& word : words) {
    if (!query.empty()) query += " AND ";
    query += '"';
    for (const char c : word) {
      if (c == '"') query += '"';
      query += c;
    }
    query += beginnings ? "\"*" : "\"";
  }
  return query;
}

}  // namespace corvanta::search
