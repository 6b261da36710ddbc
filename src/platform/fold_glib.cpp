#include <glib.h>

#include <memory>

#include "platform/fold.h"

namespace corvanta::platform {
namespace {

// A run of text beyond ASCII, folded by the tables.
std::string FoldRun(std::string_view utf8) {
  const auto length = static_cast<gssize>(utf8.size());
  std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(utf8.data(), length), g_free);
  std::unique_ptr<gchar, decltype(&g_free)> decomposed(
      g_utf8_normalize(valid.get(), -1, G_NORMALIZE_NFD), g_free);
  if (!decomposed) return {};
  std::string bare;
  for (const gchar* p = decomposed.get(); *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (g_unichar_type(c) == G_UNICODE_NON_SPACING_MARK) continue;
    bare.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
  }
  std::unique_ptr<gchar, decltype(&g_free)> folded(
      g_utf8_casefold(bare.data(), static_cast<gssize>(bare.size())), g_free);
  return folded ? std::string(folded.get()) : std::string();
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
