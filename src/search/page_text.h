#pragma once

// A lesson's page as search reads it, with the HTML parser the course
// checker uses.
#include <string>
#include <string_view>

namespace corvanta::search {

// The text of an HTML page as a student reads it: its body's text, scripts,
// styles and comments left out, character references read.
std::string PageText(std::string_view html);

// A lesson's page as search reads it: its text, and the address its
// video's chapters track names (the `src` of the first
// <track kind="chapters">, as written; "" for none).
struct PageRead {
  std::string text;
  std::string chapters;
};
// A page nested deeper than any course page (html/parse.h) gives nothing.
PageRead ReadPage(std::string_view html);

}  // namespace corvanta::search
