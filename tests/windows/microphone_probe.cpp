// The Windows build's microphone, as the Wine test hears it: records until
// a sound has come and gone on for a second and a half (or 20 s have
// passed), then prints the tuner's middle reading from a quarter second
// after the sound began: "A2 0.31", "no sound", or the microphone's
// failure ("No microphone found: ...").
//
// With "clicks", it tells the moments the microphone gives its sound
// instead: it answers each "now" on its input with the steady clock's now
// (so the test can set its own clock beside it), and at "done" prints
// "click <microseconds>" for each click it heard, by the moment the
// microphone says its first sample was heard.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/microphone.h"
#include "tuner/note.h"
#include "tuner/pitch.h"

namespace {

using namespace corvanta;

int TellClicks() {
  struct Piece {
    std::size_t first;
    platform::HeardAt at;
  };
  std::mutex mutex;
  std::vector<float> heard;
  std::vector<Piece> pieces;
  auto microphone = platform::SystemMicrophone();
  std::string detail;
  const std::string failure = microphone->Open(
      [&](std::span<const float> samples, platform::HeardAt at) {
        std::lock_guard lock(mutex);
        pieces.push_back({heard.size(), at});
        heard.insert(heard.end(), samples.begin(), samples.end());
      },
      detail);
  if (!failure.empty()) {
    std::printf("%s: %s\n", failure.c_str(), detail.c_str());
    return 0;
  }
  std::printf("open\n");
  std::fflush(stdout);
  char line[64];
  while (std::fgets(line, sizeof line, stdin) != nullptr && std::string(line) != "done\n") {
    std::printf("%lld\n", static_cast<long long>(platform::SteadyNow()));
    std::fflush(stdout);
  }
  microphone->Close();
  // A click is a loud sample after a tenth of a second of quiet.
  constexpr std::size_t kQuiet = platform::kMicrophoneRate / 10;
  std::size_t quiet = 0;
  std::size_t piece = 0;
  for (std::size_t i = 0; i < heard.size(); ++i) {
    const bool loud = std::abs(heard[i]) > 0.3f;
    if (loud && quiet >= kQuiet) {
      while (piece + 1 < pieces.size() && pieces[piece + 1].first <= i) ++piece;
      const auto at = pieces[piece].at + static_cast<std::int64_t>(i - pieces[piece].first) *
                                             1'000'000 / platform::kMicrophoneRate;
      std::printf("click %lld\n", static_cast<long long>(at));
    }
    quiet = std::abs(heard[i]) < 0.05f ? quiet + 1 : 0;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "clicks") return TellClicks();
  constexpr std::size_t kSecond = platform::kMicrophoneRate;
  std::mutex mutex;
  std::vector<float> heard;
  auto microphone = platform::SystemMicrophone();
  std::string detail;
  const std::string failure = microphone->Open(
      [&](std::span<const float> samples, platform::HeardAt) {
        std::lock_guard lock(mutex);
        heard.insert(heard.end(), samples.begin(), samples.end());
      },
      detail);
  if (!failure.empty()) {
    std::printf("%s: %s\n", failure.c_str(), detail.c_str());
    return 0;
  }
  const auto onsetOf = [](const std::vector<float>& s) {
    return static_cast<std::size_t>(
        std::find_if(s.begin(), s.end(), [](float x) { return std::abs(x) > 0.01f; }) - s.begin());
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mutex);
      const std::size_t onset = onsetOf(heard);
      if (onset < heard.size() && heard.size() - onset >= kSecond * 3 / 2) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  microphone->Close();
  const std::size_t onset = onsetOf(heard);
  if (onset + kSecond * 3 / 2 > heard.size()) {
    std::printf("no sound\n");
    return 0;
  }
  tuner::PitchTracker tracker(platform::kMicrophoneRate);
  std::vector<double> readings;
  tracker.Feed(std::span(heard).subspan(0, onset + kSecond / 4));
  for (std::size_t at = onset + kSecond / 4; at + 1200 <= onset + kSecond * 3 / 2; at += 1200) {
    tracker.Feed(std::span(heard).subspan(at, 1200));
    if (tracker.Reading()) readings.push_back(tracker.Reading()->hz);
  }
  if (readings.empty()) {
    std::printf("no note\n");
    return 0;
  }
  std::sort(readings.begin(), readings.end());
  const auto note = tuner::NearestNote(readings[readings.size() / 2]);
  std::printf("%s %.2f %zu\n", tuner::NoteName(note->midi).c_str(), note->cents, readings.size());
  return 0;
}
