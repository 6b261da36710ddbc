// Arbitrary bytes as a lesson's page, read as search reads it (gumbo, its
// tree in an arena, no page nested past the bound): its text has no blank
// at either end and no two in a row, and reading a page of that text alone
// gives the text again (what is markup was taken out, and what was text
// stays text).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "search/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  const corvanta::search::PageRead read = corvanta::search::ReadPage(html);
  const std::string& text = read.text;
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) std::abort();
  if (text.find("  ") != std::string::npos) std::abort();
  for (const char c : text) {
    if (c == '\n' || c == '\t' || c == '\r' || c == '\f') std::abort();
  }
  // The text escaped as a page writes it reads back as itself.
  std::string page;
  for (const char c : text) {
    if (c == '&') {
      page += "&amp;";
    } else if (c == '<') {
      page += "&lt;";
    } else {
      page += c;
    }
  }
  if (corvanta::search::ReadPage(page).text != text) std::abort();
  return 0;
}
