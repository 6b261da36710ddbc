// Search across a course of 100,000 lessons, each with a page of its own
// (about 3 KB of text among markup, a script and a style sheet), a chapter
// or two and a note: the time to read just the pages' files; the first
// build of the index file (read, the text taken out, folded, indexed,
// written); a second run's, from the search made (Ctrl+F) until a query
// finds every lesson it should, and until every page is looked at; a
// query's time and where the first rows matched. The memory an open search
// adds is reported as counters (from the allocator's own count, SQLite's
// among it), and so is the index file's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "search/build.h"
#include "search/course_search.h"
#include "search/index.h"
#include "search/page_text.h"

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

// The course as the program's build asks for it: each page's file stamped
// and read.
corvanta::search::CourseLessons Course() {
  const std::vector<std::string>& pages = Pages();
  return {.count = pages.size(),
          .key = [&pages](std::size_t row) { return pages[row] + "\x1fLesson"; },
          .stamp =
              [&pages](std::size_t row, const std::string&) {
                return corvanta::search::Stamp{.page = corvanta::platform::StampOf(pages[row])};
              },
          .read =
              [&pages](std::size_t row) {
                return LessonOf(row,
                                corvanta::platform::ReadRegularFile(pages[row], 1u << 20).bytes);
              }};
}

const std::string& IndexPath() {
  static const std::string path =
      (fs::temp_directory_path() / "courseware-search-bench" / "index.sqlite").string();
  return path;
}

// Its files: "index.sqlite", "index-2.sqlite", ...
std::vector<std::string> IndexFiles() {
  std::vector<std::string> files = {IndexPath()};
  const std::string stem = IndexPath().substr(0, IndexPath().size() - 7);
  for (std::size_t n = 1; n < corvanta::search::Index::kShards; ++n) {
    files.push_back(stem + "-" + std::to_string(n + 1) + ".sqlite");
  }
  return files;
}

std::uintmax_t IndexBytes() {
  std::uintmax_t bytes = 0;
  for (const std::string& file : IndexFiles()) {
    for (const char* end : {"", "-wal"}) {
      std::error_code none;
      const std::uintmax_t size = fs::file_size(file + end, none);
      if (!none) bytes += size;
    }
  }
  return bytes;
}

void RemoveIndex() {
  for (const std::string& file : IndexFiles()) {
    for (const char* end : {"", "-wal", "-shm"}) fs::remove(file + end);
  }
}

void Build(const std::string& path, unsigned threads) {
  corvanta::search::Index index(path);
  corvanta::search::BuildIndex(
      index, Course(), threads, [](std::size_t) {}, [] { return false; });
}

// Against BM_ReadPagesOnly: the first build's whole cost over reading the
// files, into a new index file, on one thread and on several (the
// argument), the writing on one more.
void BM_FirstBuild(benchmark::State& state) {
  Pages();
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    RemoveIndex();
    state.ResumeTiming();
    Build(IndexPath(), threads);
  }
  state.counters["index_MB"] = static_cast<double>(IndexBytes()) / 1e6;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLessons));
}
BENCHMARK(BM_FirstBuild)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same build in memory, as the program makes it with nothing kept.
void BM_BuildInMemory(benchmark::State& state) {
  Pages();
  for (auto _ : state) Build("", static_cast<unsigned>(state.range(0)));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLessons));
}
BENCHMARK(BM_BuildInMemory)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2);

void EnsureBuilt() {
  static const bool built = [] {
    Pages();
    if (IndexBytes() == 0) Build(IndexPath(), 8);
    return true;
  }();
  (void)built;
}

// A second run: the search made on the index the first left, timed until
// a query ("chord", in every lesson) finds every lesson (first_query_ms)
// and until each page is looked at and found unchanged (the whole). The
// memory it adds, once done, is bytes_open.
void BM_SecondRun(benchmark::State& state) {
  EnsureBuilt();
  double firstQuery = 0;
  std::size_t added = 0;
  for (auto _ : state) {
    const std::size_t before = AllocatedBytes();
    const auto start = std::chrono::steady_clock::now();
    corvanta::search::CourseSearch search(IndexPath(), Course(), 8);
    // Asked as often as a student types, which is not a busy loop.
    while (search.Rows("chord").size() < kLessons) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    firstQuery =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    while (!search.Done()) std::this_thread::yield();
    benchmark::DoNotOptimize(search.Rows("barre"));
    added = AllocatedBytes() - before;
  }
  state.counters["first_query_ms"] = firstQuery;
  state.counters["bytes_open"] = static_cast<double>(added);
}
BENCHMARK(BM_SecondRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// Where the first rows a list shows matched.
void BM_Describe(benchmark::State& state) {
  EnsureBuilt();
  corvanta::search::Index index(IndexPath());
  corvanta::search::BuildIndex(
      index, Course(), 8, [](std::size_t) {}, [] { return false; });
  const char* const queries[] = {"slowly", "chord"};
  const char* query = queries[state.range(0)];
  for (auto _ : state) {
    for (std::size_t row = 0; row < 30; ++row) {
      benchmark::DoNotOptimize(index.Describe(row, query));
    }
  }
  state.SetLabel(query);
}
BENCHMARK(BM_Describe)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A query on the built index: a common word, a rare one, two words, a
// word's beginning, a letter, one that finds nothing.
void BM_Query(benchmark::State& state) {
  EnsureBuilt();
  static corvanta::search::Index index(IndexPath());
  static const bool placed = [] {
    corvanta::search::BuildIndex(
        index, Course(), 8, [](std::size_t) {}, [] { return false; });
    return true;
  }();
  (void)placed;
  const char* const queries[] = {"chord", "etude", "barre f", "arp", "s", "violin"};
  const char* query = queries[state.range(0)];
  std::size_t found = 0;
  for (auto _ : state) {
    found = index.Rows(query).size();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(std::string(query) + ": " + std::to_string(found) + " lessons");
}
BENCHMARK(BM_Query)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Forty lessons on one page of 5 MB of text: what the build holds at
// its height and after, in memory (the index is on disk).
void BM_OneLargePageForManyLessons(benchmark::State& state) {
  const fs::path page = fs::temp_directory_path() / "courseware-search-bench" / "large.htm";
  if (!fs::exists(page)) {
    std::ofstream out(page, std::ios::binary);
    std::mt19937 random(11);
    out << "<html><body>";
    while (out.tellp() < (5 << 20)) out << "<p>" << Sentence(random, 30) << "</p>\n";
    out << "</body></html>";
  }
  const std::string path = (page.parent_path() / "large.sqlite").string();
  std::size_t after = 0;
  for (auto _ : state) {
    for (const char* name : {"large.sqlite", "large-2.sqlite"}) {
      for (const char* end : {"", "-wal", "-shm"})
        fs::remove((page.parent_path() / name).string() + end);
    }
    const std::size_t before = AllocatedBytes();
    {
      corvanta::search::Index index(path);
      corvanta::search::CourseLessons lessons{
          .count = 40,
          .key = [](std::size_t row) { return "lesson " + std::to_string(row); },
          .stamp = [](std::size_t, const std::string&) { return corvanta::search::Stamp{}; },
          .read =
              [&page](std::size_t row) {
                return corvanta::search::LessonText{
                    .title = "Lesson " + std::to_string(row),
                    .page = corvanta::search::PageText(
                        corvanta::platform::ReadRegularFile(page.string(), 8u << 20).bytes)};
              }};
      corvanta::search::BuildIndex(
          index, lessons, 8, [](std::size_t) {}, [] { return false; });
      after = AllocatedBytes() - before;
    }
  }
  state.counters["bytes_after"] = static_cast<double>(after);
}
BENCHMARK(BM_OneLargePageForManyLessons)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
