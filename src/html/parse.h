#pragma once

// A page read by gumbo, the HTML parser search and the course checker
// share: the tree kept in an arena of its own and freed in one go (gumbo's
// own freeing recurses into the tree, and a page of 300,000 nested
// elements ran the stack out), and no page read past a nesting depth that
// no course page comes near (gumbo takes the square of the depth to read
// one: 100,000 levels took 9 s).
#include <gumbo.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace corvanta::html {

// Elements open inside one another, at most, in a page that is read.
inline constexpr std::size_t kMostNesting = 2000;

// How deep the page's elements may nest, at the most: each start tag opens
// an element until its end tag, but for the elements that hold nothing
// (img, br, ...) and those that the next of their kind closes (p, li, td,
// ...); comments, scripts and styles hold no tags. A parser may close more
// than this counts, never fewer.
std::size_t NestingBound(std::string_view html);

class ParsedPage {
 public:
  ParsedPage(const ParsedPage&) = delete;
  ParsedPage& operator=(const ParsedPage&) = delete;
  ParsedPage(ParsedPage&&) noexcept = default;
  ~ParsedPage();

  const GumboNode* Root() const { return output_->root; }

 private:
  friend std::optional<ParsedPage> Parse(std::string_view html, int maxErrors);
  struct Arena;
  ParsedPage(std::unique_ptr<Arena> arena, GumboOutput* output);
  std::unique_ptr<Arena> arena_;
  GumboOutput* output_;
};

// The page's tree; none for a page nested past kMostNesting. `maxErrors`
// is gumbo's (-1: every parse error is kept).
std::optional<ParsedPage> Parse(std::string_view html, int maxErrors = -1);

}  // namespace corvanta::html
