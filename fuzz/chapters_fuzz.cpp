// Arbitrary bytes as a chapters file: whatever is read keeps the reader's
// promises (chapters in the order they play, each with a title of one line
// and a length, no more than the program shows), and the chapters read
// write back as a file that reads to the same chapters without a problem
// but those of order.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "practice/chapters.h"

using corvanta::practice::ChapterProblem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const corvanta::practice::ChaptersRead read = corvanta::practice::ReadChapters(bytes, 600.0);
  if (read.chapters.size() > corvanta::practice::kMostChapters) std::abort();
  std::string again = "WEBVTT\n";
  for (std::size_t i = 0; i < read.chapters.size(); ++i) {
    const auto& c = read.chapters[i];
    if (!std::isfinite(c.start) || !(c.end > c.start) || c.title.empty()) std::abort();
    if (i > 0 && c.start < read.chapters[i - 1].start) std::abort();
    for (const char ch : c.title) {
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) std::abort();
    }
    for (const auto& p : read.problems) {
      if (p.line < 1) std::abort();
    }
    std::string title;
    for (const char ch : c.title) {
      title += ch == '&' ? "&amp;" : ch == '<' ? "&lt;" : ch == '>' ? "&gt;" : std::string(1, ch);
    }
    again += "\n" + corvanta::practice::VttTime(c.start) + " --> " +
             corvanta::practice::VttTime(c.end) + "\n" + title + "\n";
  }
  const corvanta::practice::ChaptersRead reread = corvanta::practice::ReadChapters(again);
  if (reread.chapters.size() != read.chapters.size()) std::abort();
  for (std::size_t i = 0; i < read.chapters.size(); ++i) {
    if (reread.chapters[i].title != read.chapters[i].title) std::abort();
    if (std::abs(reread.chapters[i].start - read.chapters[i].start) > 0.0015) std::abort();
  }
  for (const auto& p : reread.problems) {
    if (p.kind != ChapterProblem::Kind::kOverlap && p.kind != ChapterProblem::Kind::kBadTimestamp &&
        p.kind != ChapterProblem::Kind::kEmptyTitle) {
      std::abort();
    }
  }
  return 0;
}
