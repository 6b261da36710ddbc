/*
 * Scans a page's tags for nesting depth, and hands the page to gumbo only when the depth is within
 * the limit. Gumbo takes its memory from an arena that the returned ParsedPage then owns, so
 * pointers into the tree last only as long as that page.
 */
#include "html/parse.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace corvanta::html {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string LowerName(std::string_view html, std::size_t at) {
  std::string name;
  while (at < html.size() && (IsLetter(html[at]) || (html[at] >= '0' && html[at] <= '9'))) {
    name += static_cast<char>(html[at] >= 'A' && html[at] <= 'Z' ? html[at] + 32 : html[at]);
    ++at;
  }
  return name;
}

// Elements that open nothing to nest in: void ones, and those the next of
// their kind (or their parent's end) closes.
bool NestsNothing(const std::string& name) {
  static constexpr std::array<std::string_view, 31> kNames = {
      "area",  "base",  "br",       "col",      "embed", "hr",  "img",  "input",
      "link",  "meta",  "param",    "source",   "track", "wbr", "p",    "li",
      "dt",    "dd",    "option",   "optgroup", "tr",    "td",  "th",   "thead",
      "tbody", "tfoot", "colgroup", "rb",       "rt",    "rp",  "frame"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

}  // namespace

std::size_t NestingBound(std::string_view html) {
  std::size_t depth = 0, most = 0;
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at)) {
    if (html.substr(at, 4) == "<!--") {
      const std::size_t end = html.find("-->", at + 4);
      if (end == std::string_view::npos) break;
      at = end + 3;
      continue;
    }
    const bool closing = at + 1 < html.size() && html[at + 1] == '/';
    const std::size_t nameAt = at + (closing ? 2 : 1);
    // Text such as "<3" and markup such as "<!DOCTYPE" name no element: the scan moves on one
    // character.
    if (nameAt >= html.size() || !IsLetter(html[nameAt])) {
      ++at;
      continue;
    }
    const std::string name = LowerName(html, nameAt);
    const std::size_t close = html.find('>', nameAt);
    if (close == std::string_view::npos) break;
    at = close + 1;
    if (closing) {
      // The end tag of a name that was not counted must not close another: in "<div><p></p><b>"
      // the depth at <b> is 2, not 1. A stray end tag cannot take the unsigned depth below 0.
      if (depth > 0 && !NestsNothing(name)) --depth;
      continue;
    }
    if (html[close - 1] == '/' || NestsNothing(name)) continue;
    if (name == "script" || name == "style" || name == "textarea" || name == "title" ||
        name == "xmp" || name == "noembed" || name == "noframes") {
      // Text up to its end tag: no markup inside.
      std::size_t found = at;
      // The whole name must match, in either case: in a script "</b>" is passed over and
      // "</SCRIPT>" ends it.
      for (;;) {
        found = html.find("</", found);
        if (found == std::string_view::npos || LowerName(html, found + 2) == name) break;
        found += 2;
      }
      if (found == std::string_view::npos) break;
      at = found;
      continue;
    }
    // The peak is kept, not the last depth: "<b><i></i></b>" ends at 0 and gives 2.
    most = std::max(most, ++depth);
  }
  return most;
}

// Gumbo's every allocation from blocks freed together: its own freeing is
// never called.
struct ParsedPage::Arena {
  static constexpr std::size_t kBlock = 1 << 16;
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  std::vector<std::unique_ptr<unsigned char[]>> large;
  // Starts as if full, so the first small request makes a block before blocks.back() is used.
  std::size_t used = kBlock;

  void* Allocate(std::size_t size) {
    // Rounded up to a multiple of 16 (20 becomes 32), which keeps the offsets in a block aligned.
    size = (size + 15) & ~std::size_t{15};
    // Past 16,384 bytes a request gets memory of its own, so a new block never leaves more than
    // that unused in the last.
    if (size > kBlock / 4) {
      large.push_back(std::make_unique<unsigned char[]>(size));
      return large.back().get();
    }
    if (used + size > kBlock) {
      blocks.push_back(std::make_unique<unsigned char[]>(kBlock));
      used = 0;
    }
    void* at = blocks.back().get() + used;
    used += size;
    return at;
  }
  static void* Gumbo(void* self, std::size_t size) {
    return static_cast<Arena*>(self)->Allocate(size);
  }
  // A block is shared by many pieces, so none is given back singly.
  static void Free(void*, void*) {}
};

ParsedPage::ParsedPage(std::unique_ptr<Arena> arena, GumboOutput* output)
    : arena_(std::move(arena)), output_(output) {}

// Defined here, where Arena is complete, as unique_ptr needs to delete it.
ParsedPage::~ParsedPage() = default;

std::optional<ParsedPage> Parse(std::string_view html, int maxErrors) {
  if (NestingBound(html) > kMostNesting) return std::nullopt;
  auto arena = std::make_unique<ParsedPage::Arena>();
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = &ParsedPage::Arena::Gumbo;
  options.deallocator = &ParsedPage::Arena::Free;
  options.userdata = arena.get();
  options.max_errors = maxErrors;
  // Gumbo's nodes also point into `html` for their original text, so that text must outlive any
  // use of it.
  GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
  if (output == nullptr) return std::nullopt;
  // Moving the pointer leaves the arena where it is, so `output` stays valid.
  return ParsedPage(std::move(arena), output);
}

}  // namespace corvanta::html
