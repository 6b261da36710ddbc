/*
 * Reshapes texts for display: line breaks for boxes, access keys for captions, and a site's
 * address joined to a path. Each function stands alone and returns a new string.
 */
#include "core/messages.h"

namespace corvanta {

std::string DisplayText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // Only a '\r' right after '\n' is dropped: "a\n\rb" gives "a\nb", while "a\r\nb" passes
    // unchanged.
    if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\r') ++i;
  }
  return out;
}

std::string WithAccessKey(std::string_view caption, char key) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::string out;
  bool marked = false;
  for (const char c : caption) {
    if (c == '&') {
      out += "&&";  // a literal ampersand, not a mark
      continue;
    }
    if (!marked && lower(c) == lower(key)) {
      out += '&';
      marked = true;
    }
    out += c;
  }
  return out;
}

std::string CourseLink(std::string_view site, std::string_view pathAndQuery) {
  while (!site.empty() && site.back() == '/') site.remove_suffix(1);
  std::string link(site);
  link += pathAndQuery;
  return link;
}

}  // namespace corvanta
