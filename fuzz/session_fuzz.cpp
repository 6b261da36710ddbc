// Any sequence of page reports, keys, passes, chapters and clock readings,
// on a few lessons, put through the practice session and the course's
// database as the program does: what is saved and read back is the same
// progress and log. Whatever a page, a chapters file or the clock gives,
// no save fails and nothing saved is refused when it is read.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "practice/keys.h"
#include "practice/lesson_session.h"
#include "practice/log.h"
#include "practice/progress.h"
#include "store/course_store.h"

namespace {

using corvanta::practice::PicturePoint;
using corvanta::practice::VideoReport;

// Numbers as a page can send them: any double at all, or one of the
// places where the rules change.
double Seconds(FuzzedDataProvider& in) {
  static constexpr double kEdges[] = {0, 0.2, 4.99, 5, 36, 40, 863999.9999995, 864000, 864000.5};
  if (in.ConsumeBool()) return kEdges[in.ConsumeIntegralInRange<std::size_t>(0, 8)];
  return in.ConsumeFloatingPoint<double>();
}

VideoReport Report(FuzzedDataProvider& in) {
  VideoReport report{
      .position = Seconds(in), .paused = in.ConsumeBool(), .ended = in.ConsumeBool()};
  if (in.ConsumeBool()) report.duration = Seconds(in);
  if (in.ConsumeBool()) {
    report.pointer = PicturePoint{.x = in.ConsumeFloatingPoint<double>(),
                                  .y = in.ConsumeFloatingPoint<double>()};
  }
  return report;
}

// A state folder of this process's own, in memory where the system has
// one: a save is synced to disk, and this runs many thousands.
const std::string& Folder() {
  static const std::string folder = [] {
    const std::filesystem::path shm("/dev/shm");
    const auto base = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
    return (base / ("courseware-session-fuzz-" + std::to_string(getpid()))).string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::string keys;
  for (const corvanta::practice::KeyRow& row : corvanta::practice::KeyTable()) keys += row.keys;
  const std::vector<std::string> lessons = {"data/a.htm", "data/b c.htm", "data/%ü.htm"};
  corvanta::CourseProgress progress{.course = "/course"};
  std::filesystem::remove_all(Folder());
  auto store = std::make_unique<corvanta::store::CourseStore>(Folder(), "/course",
                                                              [](const std::string&) {});
  std::string lesson = lessons[0];
  corvanta::practice::Session session;
  corvanta::practice::Day day = corvanta::practice::DayOfDate(2027, 1, 3);
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0:
        session.Report(Report(in));
        break;
      case 1:
        session.Press(keys[in.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)], Report(in));
        break;
      case 2:
        session.PassCompleted();
        break;
      case 3:
        session.Panned(
            {.x = in.ConsumeFloatingPoint<double>(), .y = in.ConsumeFloatingPoint<double>()});
        break;
      case 4:
        // Another lesson, picked up as the program picks it up: from what
        // it kept.
        lesson = lessons[in.ConsumeIntegralInRange<std::size_t>(0, lessons.size() - 1)];
        session = corvanta::practice::Session(progress.lessons[lesson]);
        progress.lastPlayed = lesson;
        store->SetLastPlayed(lesson);
        break;
      case 5: {
        // A publisher's chapters, as the reader gives them (a last one
        // "to the end" among them).
        std::vector<corvanta::practice::Chapter> chapters;
        double at = 0;
        for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) {
          const double end = std::max(at + 0.001, std::min(Seconds(in), 864000.0));
          if (!(end > at) || at >= 864000) break;
          chapters.push_back({.start = at, .end = end, .title = "chapter"});
          at = end;
        }
        session.Chapters(std::move(chapters));
        break;
      }
      case 6:
        // The clock: any day, years ahead or back.
        day += in.ConsumeIntegralInRange(-4000, 4000);
        break;
      case 7:
        // Played for a while, and maybe a whole pass.
        store->AddTime(lesson, day, Seconds(in));
        if (const auto pass = session.TakeWholePass()) {
          store->AddPass(lesson, day, pass->span, pass->speed);
        }
        if (!store->Save()) std::abort();
        break;
    }
    // As the program keeps it.
    progress.lessons[lesson] = corvanta::AsKept(session.Progress());
    store->Update(lesson, session.Progress());
  }
  if (!store->Save()) std::abort();
  const corvanta::practice::CourseLog known = store->Log();
  store.reset();
  corvanta::store::CourseStore again(Folder(), "/course", [](const std::string&) { std::abort(); });
  // A lesson left as it starts (or brought back to it) is no lesson's
  // progress: kept or not, it reads the same.
  const auto kept = [](std::map<std::string, corvanta::LessonProgress> lessons) {
    std::erase_if(lessons,
                  [](const auto& lesson) { return lesson.second == corvanta::LessonProgress{}; });
    return lessons;
  };
  if (kept(again.Progress().lessons) != kept(progress.lessons)) std::abort();
  if (!progress.lastPlayed.empty() && again.Progress().lastPlayed != progress.lastPlayed) {
    std::abort();
  }
  if (!(again.Log() == known)) std::abort();
  return 0;
}
