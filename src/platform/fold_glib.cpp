/*
 * Folds a run of non-ASCII text with GLib: it is repaired to valid UTF-8, decomposed, stripped of
 * non-spacing marks and then case-folded.
 */
#include <glib.h>

#include <memory>

#include "platform/fold.h"

namespace corvanta::platform {

std::string FoldBeyondAscii(std::string_view utf8) {
  const auto length = static_cast<gssize>(utf8.size());
  // Repair comes first, as g_utf8_normalize returns null for invalid UTF-8. The repaired copy ends
  // in a NUL, hence the length of -1 below.
  std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(utf8.data(), length), g_free);
  std::unique_ptr<gchar, decltype(&g_free)> decomposed(
      g_utf8_normalize(valid.get(), -1, G_NORMALIZE_NFD), g_free);
  if (!decomposed) return {};
  std::string bare;
  for (const gchar* p = decomposed.get(); *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    // "é" decomposes to "e" and U+0301; the mark is skipped and "e" stays.
    if (g_unichar_type(c) == G_UNICODE_NON_SPACING_MARK) continue;
    bare.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
  }
  std::unique_ptr<gchar, decltype(&g_free)> folded(
      g_utf8_casefold(bare.data(), static_cast<gssize>(bare.size())), g_free);
  return folded ? std::string(folded.get()) : std::string();
}

}  // namespace corvanta::platform
