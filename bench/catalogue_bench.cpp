// Time to load a catalogue into rows, for generated courses of 1,000 to
// 100,000 lessons in which half of the named files exist.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/catalogue.h"

namespace {

namespace fs = std::filesystem;

// Generated once per size and removed when the benchmark ends.
struct Courses {
  std::map<int, fs::path> dirs;
  ~Courses() {
    std::error_code ec;
    for (const auto& [size, dir] : dirs) fs::remove_all(dir, ec);
  }
};

const fs::path& CourseFor(int lessons) {
  static Courses courses;
  auto [it, inserted] = courses.dirs.try_emplace(lessons);
  if (!inserted) return it->second;
  std::string dir = (fs::temp_directory_path() / "courseware-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) std::abort();
  it->second = dir;
  fs::create_directories(it->second / "data");
  fs::create_directories(it->second / "workbook");
  std::ofstream ini(it->second / "data" / "lessons.ini", std::ios::binary);
  ini << "[lessons]\r\ncount=" << lessons << "\r\n";
  for (int n = 1; n <= lessons; ++n) {
    const std::string id = std::to_string(n);
    ini << "[l" << id << "]\r\ntitle=Lesson " << id << "\r\nvsource=.\\data\\v" << id
        << ".htm\r\nhsource=.\\workbook\\h" << id << ".htm\r\nwsource=.\\workbook\\w" << id
        << ".odt\r\n";
    if (n % 2 == 0) {
      for (const fs::path& f : {it->second / "data" / ("v" + id + ".htm"),
                                it->second / "workbook" / ("h" + id + ".htm"),
                                it->second / "workbook" / ("w" + id + ".odt")}) {
        std::ofstream(f) << "x";
      }
    }
  }
  return it->second;
}

void BM_LoadCatalogue(benchmark::State& state) {
  const int lessons = static_cast<int>(state.range(0));
  const fs::path& course = CourseFor(lessons);
  const fs::path old = fs::current_path();
  fs::current_path(course);
  for (auto _ : state) {
    auto rows = corvanta::LoadCatalogue();
    if (!rows || rows->size() != static_cast<std::size_t>(lessons)) {
      state.SkipWithError("wrong number of rows");
    }
    benchmark::DoNotOptimize(rows);
  }
  fs::current_path(old);
  state.SetItemsProcessed(state.iterations() * lessons);
}
BENCHMARK(BM_LoadCatalogue)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
