#include <windows.h>

#include <string>

#include "platform/fold.h"
#include "platform/wide.h"

namespace corvanta::platform {
namespace {

// A run of text beyond ASCII, folded by the tables.
std::string FoldRun(std::string_view utf8) {
  const std::wstring wide = platform::Widen(utf8);
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Decomposed: the accents become marks of their own.
  int length = NormalizeString(NormalizationD, wide.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring decomposed(static_cast<std::size_t>(length), L'\0');
  length = NormalizeString(NormalizationD, wide.data(), size, decomposed.data(), length);
  if (length <= 0) return {};
  decomposed.resize(static_cast<std::size_t>(length));
  std::wstring bare;
  bare.reserve(decomposed.size());
  for (const wchar_t c : decomposed) {
    WORD type = 0;
    if (GetStringTypeW(CT_CTYPE3, &c, 1, &type) && (type & C3_NONSPACING) != 0) continue;
    bare += c;
  }
  if (bare.empty()) return {};
  const int bareSize = static_cast<int>(bare.size());
  const DWORD flags = LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING;
  length = LCMapStringEx(LOCALE_NAME_INVARIANT, flags, bare.data(), bareSize, nullptr, 0, nullptr,
                         nullptr, 0);
  if (length <= 0) return {};
  std::wstring folded(static_cast<std::size_t>(length), L'\0');
  LCMapStringEx(LOCALE_NAME_INVARIANT, flags, bare.data(), bareSize, folded.data(), length, nullptr,
                nullptr, 0);
  return platform::Narrow(folded);
}

}  // namespace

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
    out += FoldRun(utf8.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace corvanta::platform
