// Search across a course of 100,000 lessons, each with a page of its own
// (about 3 KB of text among markup, a script and a style sheet), a chapter
// or two and a note: the time to read just the pages' files, the time to
// build the index from them (read, the text taken out, folded, indexed),
// and a query's time once it is built. The memory the index adds per
// lesson is reported as a counter (bytes_per_lesson, from the allocator's
// own count).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "search/index.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kLessons = 100000;

const char* const kWords[] = {"chord",    "barre",      "strum",    "pick",    "thumb",    "finger",
                              "fret",     "string",     "scale",    "tempo",   "rhythm",   "minor",
                              "major",    "seventh",    "capo",     "slide",   "bend",     "hammer",
                              "pull",     "\u00e9tude", "arpeggio", "pattern", "exercise", "lesson",
                              "practise", "slowly",     "neck",     "wrist",   "relax",    "listen",
                              "count",    "beat",       "bar",      "verse",   "chorus"};

std::string Sentence(std::mt19937& random, int words) {
  std::string out;
  for (int i = 0; i < words; ++i) {
    out += (i ? " " : "") + std::string(kWords[random() % std::size(kWords)]);
  }
  return out;
}

// The course's pages, written once for every benchmark of the run.
const std::vector<std::string>& Pages() {
  static const std::vector<std::string> pages = [] {
    const fs::path folder = fs::temp_directory_path() / "courseware-search-bench";
    fs::create_directories(folder);
    std::mt19937 random(7);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < kLessons; ++i) {
      const fs::path page = folder / ("lesson" + std::to_string(i) + ".htm");
      paths.push_back(page.string());
      if (fs::exists(page)) continue;
      std::ofstream out(page, std::ios::binary);
      out << "<!DOCTYPE html><html><head><title>Lesson " << i
          << "</title><style>body{font:14px sans-serif}p{margin:0}</style>"
             "<script>var seen = 'not text';</script></head><body><h1>Lesson "
          << i << "</h1><video controls><source src=\"l.mp4\" type=\"video/mp4\"></video>";
      for (int p = 0; p < 20; ++p) out << "<p>" << Sentence(random, 22) << ".</p>\n";
      out << "</body></html>\n";
    }
    return paths;
  }();
  return pages;
}

// The bytes the program has taken from the allocator and not given back.
std::size_t AllocatedBytes() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

// The floor: every page's file read, nothing done with it.
void BM_ReadPagesOnly(benchmark::State& state) {
  const std::vector<std::string>& pages = Pages();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& page : pages) {
      bytes += corvanta::platform::ReadRegularFile(page, 1u << 20).bytes.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pages.size()));
}
BENCHMARK(BM_ReadPagesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

corvanta::search::LessonText LessonOf(std::size_t row, const std::string& html) {
  return {.title = "Lesson " + std::to_string(row) + (row % 97 == 0 ? " \u00c9tude" : ""),
          .page = corvanta::search::PageText(html),
          .chapters = {{0, 30, "Intro"}, {30, 90, row % 13 == 0 ? "The barre F" : "Verse"}},
          .notes = {{12.5, row % 31 == 0 ? "thumb behind the neck" : "slowly"}}};
}

std::unique_ptr<corvanta::search::Index> Build(unsigned threads) {
  auto index = std::make_unique<corvanta::search::Index>();
  const std::vector<std::string>& pages = Pages();
  corvanta::search::BuildIndex(
      *index, pages.size(),
      [&pages](std::size_t row) {
        return LessonOf(row, corvanta::platform::ReadRegularFile(pages[row], 1u << 20).bytes);
      },
      threads, [](std::size_t) {}, [] { return false; });
  return index;
}

// Against BM_ReadPagesOnly: the index's whole cost over reading the files,
// on one thread and on several (the argument).
void BM_BuildIndex(benchmark::State& state) {
  Pages();
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    std::unique_ptr<corvanta::search::Index> index = Build(threads);
    benchmark::DoNotOptimize(index->Size());
  }
  // The memory one index holds, measured apart from the timed ones (whose
  // freed memory the next would reuse).
  const std::size_t before = AllocatedBytes();
  std::unique_ptr<corvanta::search::Index> kept = Build(threads);
  state.counters["bytes_per_lesson"] =
      static_cast<double>(AllocatedBytes() - before) / static_cast<double>(kLessons);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLessons));
}
BENCHMARK(BM_BuildIndex)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2);

// A query once the index is built: a common word, a rare one, two words, a
// word's beginning, one that finds nothing; and where the first rows
// matched, as a list shows them.
void BM_Describe(benchmark::State& state) {
  static const std::unique_ptr<corvanta::search::Index> index = Build(8);
  for (auto _ : state) {
    for (std::size_t row = 0; row < 30; ++row)
      benchmark::DoNotOptimize(index->Describe(row, "slowly"));
  }
}
BENCHMARK(BM_Describe)->Unit(benchmark::kMillisecond);

void BM_Query(benchmark::State& state) {
  static const std::unique_ptr<corvanta::search::Index> index = Build(8);
  const char* const queries[] = {"chord", "etude", "barre f", "arp", "violin"};
  const char* query = queries[state.range(0)];
  std::size_t found = 0;
  for (auto _ : state) {
    found = index->Rows(query).size();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(std::string(query) + ": " + std::to_string(found) + " lessons");
}
BENCHMARK(BM_Query)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
