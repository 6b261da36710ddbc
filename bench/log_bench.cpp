// What the practice log costs while a lesson plays: the work the program
// adds to each second of play (the page's report counted, the second added
// to the log, and the log saved as the program saves it: one transaction
// of what was added, every 5 s or as seldom as WriteDelay spaces it out),
// and the memory the loaded log holds. Logs:
// none yet; a student's two years of an hour a day over 3 of a course's
// 100 lessons each day; and far past any student's, each of 1, 10 and 100
// lessons practised 20 minutes every day for two years, with a section's
// passes each day.
//
//   build/bench/log_bench
//
// The figure to hold against plain play is CPU time per second of play:
// the program playing a lesson's video takes 0.3 to 0.45 CPU seconds a
// second on a desktop without a GPU (bench/video_bench.py), so that the
// log may add at most 2 % of 0.3 s, 6,000 us a second.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "practice/log.h"
#include "practice/practice_counter.h"
#include "practice/save_pace.h"
#include "store/course_store.h"

namespace {

namespace fs = std::filesystem;
using namespace corvanta::practice;
using corvanta::store::CourseStore;

constexpr int kDays = 730;

// A log of `lessons` lessons, each practised 20 minutes a day for the last
// two years, with a section's passes each day; with `lessons` 0, a
// student's: each day 3 of 100 lessons, 20 minutes each.
CourseLog FullLog(int lessons, Day today) {
  CourseLog log{.course = "/bench/course"};
  const auto practise = [&](int lesson, Day day) {
    const std::string key = "data/lesson" + std::to_string(lesson) + ".htm";
    AddTime(log, key, day, 1200);
    AddPass(log, key, day, {12000, 20000}, 60 + (today - day) % 40);
  };
  for (int d = 0; d < kDays; ++d) {
    if (lessons == 0) {
      for (int l = 0; l < 3; ++l) practise((d / 7 + l * 3) % 100, today - d);
    }
    for (int l = 0; l < lessons; ++l) practise(l, today - d);
  }
  return log;
}

// A state folder holding the course's database with the log for `lessons`
// (as FullLog takes it; -1: none yet).
fs::path StateFolder(int lessons, Day today) {
  const fs::path folder =
      fs::temp_directory_path() /
      ("courseware-log-bench-" + std::to_string(getpid()) + "-" + std::to_string(lessons));
  fs::remove_all(folder);
  if (lessons >= 0) {
    CourseStore store(folder.string(), "/bench/course", [](const std::string&) {});
    const CourseLog log = FullLog(lessons, today);
    for (const auto& [key, lesson] : log.lessons) {
      for (const auto& [day, kept] : lesson.days) {
        store.AddTime(key, day, kept.seconds);
        for (const auto& [span, spanLog] : kept.spans) {
          store.AddPass(key, day, span, spanLog.topSpeed);
        }
      }
    }
    store.Save();
  }
  return folder;
}

// One iteration is one second of play; the log is written when the
// program would write it.
void ASecondOfPlay(benchmark::State& state) {
  const int lessons = static_cast<int>(state.range(0));
  const Day today = Today();
  const fs::path folder = StateFolder(lessons, today);
  CourseStore store(folder.string(), "/bench/course", [](const std::string&) {});
  PracticeCounter counter;
  auto now = std::chrono::steady_clock::now();
  counter.Playing(true, now);
  long second = 0;
  long nextWrite = kWriteEvery.count() / 1000;
  long writes = 0;
  for (auto _ : state) {
    now += std::chrono::seconds(1);
    counter.Playing(true, now);
    store.AddTime("data/lesson0.htm", today, counter.Take(now));
    if (second % 10 == 9) store.AddPass("data/lesson0.htm", today, {12000, 20000}, 85);
    if (second >= nextWrite) {
      const auto started = std::chrono::steady_clock::now();
      if (!store.Save()) {
        state.SkipWithError("the log was not written");
        break;
      }
      const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - started);
      nextWrite = second + WriteDelay(took).count() / 1000;
      ++writes;
    }
    ++second;
  }
  std::error_code none;
  const fs::path file = folder / corvanta::store::DatabaseFileName("/bench/course");
  if (fs::exists(file, none)) {
    state.counters["db_KiB"] = static_cast<double>(fs::file_size(file, none)) / 1024;
  }
  state.counters["s_between_writes"] =
      writes > 0 ? static_cast<double>(second) / static_cast<double>(writes) : 0;
  fs::remove_all(folder);
}
BENCHMARK(ASecondOfPlay)
    ->Arg(-1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(5);

// The memory the log holds once loaded, beyond what the program held.
void MemoryOfTheLog(benchmark::State& state) {
  const int lessons = static_cast<int>(state.range(0));
  const Day today = Today();
  const fs::path folder = StateFolder(lessons, today);
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    {
      CourseStore store(folder.string(), "/bench/course", [](const std::string&) {});
      state.counters["held_KiB"] = static_cast<double>(mallinfo2().uordblks - before) / 1024;
      benchmark::DoNotOptimize(store);
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(MemoryOfTheLog)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
