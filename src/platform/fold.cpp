#include "platform/fold.h"

namespace corvanta::platform {

std::string Fold(std::string_view utf8) {
  // Most of a course's text is ASCII, which folds to its small letters: the
  // tables are asked only for the runs beyond it (a combining mark after
  // an ASCII letter is such a run of its own, and goes).
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
    out += FoldBeyondAscii(utf8.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace corvanta::platform
