// Time to load a catalogue and read every lesson, for generated courses of
// 1,000 to 100,000 lessons (bench/courses.h); and the part of it that
// start-up waits for, the catalogue opened with its lessons counted (the
// list reads the lessons it draws). Then the time the window takes, once
// every lesson is read, to find the rows of the student's progress.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/courses.h"
#include "core/catalogue.h"
#include "practice/progress.h"

namespace {

namespace fs = std::filesystem;
using courseware_bench::CourseFor;

void LoadCatalogue(benchmark::State& state, courseware_bench::Shape shape,
                   bool everyLesson = true) {
  const int lessons = static_cast<int>(state.range(0));
  const fs::path& course = CourseFor(lessons, shape);
  const fs::path old = fs::current_path();
  fs::current_path(course);
  for (auto _ : state) {
    auto rows = corvanta::LoadCatalogue();
    if (!rows || rows->size() != static_cast<std::size_t>(lessons)) {
      state.SkipWithError("wrong number of rows");
      break;
    }
    if (everyLesson) {
      for (std::size_t i = 0; i < rows->size(); ++i) benchmark::DoNotOptimize((*rows)[i]);
    }
    benchmark::DoNotOptimize(rows);
  }
  fs::current_path(old);
  state.SetItemsProcessed(state.iterations() * lessons);
}

// Half of the lessons lack their files.
void BM_LoadCatalogue(benchmark::State& state) {
  LoadCatalogue(state, courseware_bench::Shape::kHalfMissing);
}
BENCHMARK(BM_LoadCatalogue)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every lesson has its files (500 pages shared among the lessons).
void BM_LoadCompleteCatalogue(benchmark::State& state) {
  LoadCatalogue(state, courseware_bench::Shape::kComplete);
}
BENCHMARK(BM_LoadCompleteCatalogue)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A student who has watched every tenth lesson and played the last one.
void BM_RowsOfProgress(benchmark::State& state) {
  const int lessons = static_cast<int>(state.range(0));
  const fs::path old = fs::current_path();
  fs::current_path(CourseFor(lessons, courseware_bench::Shape::kComplete));
  auto rows = corvanta::LoadCatalogue();
  const std::string course = fs::current_path().string();
  corvanta::CourseProgress progress{.course = course};
  for (std::size_t i = 0; rows && i < rows->size(); ++i) {
    const std::string key = corvanta::LessonKey((*rows)[i].videoPage, course);
    if (i % 10 == 0) progress.lessons[key].watched = true;
    progress.lastPlayed = key;
  }
  for (auto _ : state) benchmark::DoNotOptimize(corvanta::RowsOfProgress(*rows, progress, course));
  fs::current_path(old);
  state.SetItemsProcessed(state.iterations() * lessons);
}
BENCHMARK(BM_RowsOfProgress)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// What start-up waits for: opened and counted, no lesson read yet.
void BM_OpenCatalogue(benchmark::State& state) {
  LoadCatalogue(state, courseware_bench::Shape::kHalfMissing, /*everyLesson=*/false);
}
BENCHMARK(BM_OpenCatalogue)->Arg(100000)->Unit(benchmark::kMillisecond);
