/*
 * Folds a run of non-ASCII text with the Windows API: widened to UTF-16, decomposed, stripped of
 * non-spacing marks, lowercased and narrowed back to UTF-8. Each conversion first asks for a
 * length and then fills a buffer of that size; a failure on the way gives an empty string.
 */
#include <windows.h>

#include <string>

#include "platform/fold.h"
#include "platform/wide.h"

namespace corvanta::platform {

std::string FoldBeyondAscii(std::string_view utf8) {
  const std::wstring wide = platform::Widen(utf8);
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Decomposed: the accents become marks of their own.
  int length = NormalizeString(NormalizationD, wide.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring decomposed(static_cast<std::size_t>(length), L'\0');
  length = NormalizeString(NormalizationD, wide.data(), size, decomposed.data(), length);
  if (length <= 0) return {};
  // The first call's length is only an estimate; the second returns what was written, so the spare
  // tail is cut off here.
  decomposed.resize(static_cast<std::size_t>(length));
  std::wstring bare;
  bare.reserve(decomposed.size());
  for (const wchar_t c : decomposed) {
    WORD type = 0;
    // "É" has become "E" and U+0301, and only "E" is kept. A character whose type cannot be read
    // stays.
    if (GetStringTypeW(CT_CTYPE3, &c, 1, &type) && (type & C3_NONSPACING) != 0) continue;
    bare += c;
  }
  // A run made of marks alone ends here, since LCMapStringEx fails on a source length of 0.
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

}  // namespace corvanta::platform
