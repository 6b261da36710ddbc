// Any sequence of page reports, keys and passes, on a few lessons, put
// through the practice session as the program does: the progress it
// keeps, written to the file's text and read back, is the same progress.
// Whatever a page sends, the program never writes what its own reader
// would refuse.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "practice/keys.h"
#include "practice/lesson_session.h"
#include "practice/progress.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::string keys;
  for (const corvanta::practice::KeyRow& row : corvanta::practice::KeyTable()) keys += row.keys;
  const std::vector<std::string> lessons = {"data/a.htm", "data/b c.htm", "data/%ü.htm"};
  corvanta::CourseProgress progress{.course = "/course"};
  std::string lesson = lessons[0];
  corvanta::practice::Session session;
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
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
        break;
    }
    // As the store keeps it.
    progress.lessons[lesson] = corvanta::AsKept(session.Progress());
  }
  const std::string text = corvanta::WriteProgressText(progress);
  const corvanta::ProgressReading reading = corvanta::ReadProgressText(text);
  if (!reading.progress || *reading.progress != progress) std::abort();
  if (corvanta::WriteProgressText(*reading.progress) != text) std::abort();
  return 0;
}
