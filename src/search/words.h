#pragma once

// Words as search takes them: runs of letters and digits (any character
// beyond ASCII counts as a letter), compared folded; a word of a query
// finds the words it begins.
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::search {

bool WordCharacter(unsigned char c);

// The words of folded text.
std::vector<std::string> WordsOf(std::string_view folded);
// The same, as views of `folded`, added to `words`.
void WordsIn(std::string_view folded, std::vector<std::string_view>& words);

// Whether each of `words` begins a word of `folded`.
bool BeginsWordsOf(std::string_view folded, const std::vector<std::string>& words);

// `text` with each run of blanks (space, tab, line breaks, form feed) one
// space, and none at either end.
std::string OneBlankEach(std::string_view text);

// The index's query for lessons in which each of `words` (folded) begins a
// word (or, not `beginnings`, is one): each quoted, all of them together.
// Any character a word holds stands for itself.
std::string QueryOf(const std::vector<std::string>& words, bool beginnings = true);

}  // namespace corvanta::search
