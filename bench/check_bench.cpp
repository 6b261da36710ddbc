// The course checker on the catalogue benchmark's courses. Compare with
// catalogue_bench's BM_LoadCatalogue for the same course:
// - BM_CheckCourse: a course ready to ship, whose lessons share 500 pages;
//   the checker reads the catalogue as the program does, then each page
//   once and the files each page uses.
// - BM_CheckBrokenCourse: every lesson has pages of its own and half of
//   them lack all three files: 100,000 pages read, 150,000 findings.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/courses.h"
#include "check/checker.h"

namespace {

using courseware_bench::CourseFor;
namespace fs = std::filesystem;

void CheckCourse(benchmark::State& state, courseware_bench::Shape shape, int pages) {
  const int lessons = static_cast<int>(state.range(0));
  const fs::path& course = CourseFor(lessons, shape);
  const fs::path old = fs::current_path();
  fs::current_path(course);
  for (auto _ : state) {
    const corvanta::check::CheckResult result = corvanta::check::CheckCourse();
    if (result.lessons != lessons || result.pages != pages) {
      state.SkipWithError("wrong number of lessons or pages");
    }
    benchmark::DoNotOptimize(result);
  }
  fs::current_path(old);
  state.SetItemsProcessed(state.iterations() * lessons);
}

void BM_CheckCourse(benchmark::State& state) {
  const int lessons = static_cast<int>(state.range(0));
  CheckCourse(state, courseware_bench::Shape::kComplete, 2 * std::min(lessons, 500) + 4);
}
BENCHMARK(BM_CheckCourse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CheckBrokenCourse(benchmark::State& state) {
  const int lessons = static_cast<int>(state.range(0));
  CheckCourse(state, courseware_bench::Shape::kHalfMissing, lessons + 4);
}
BENCHMARK(BM_CheckBrokenCourse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
