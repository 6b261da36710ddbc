// The Windows build's microphone, as the Wine test hears it: records until
// a sound has come and gone on for a second and a half (or 20 s have
// passed), then prints the tuner's middle reading from a quarter second
// after the sound began: "A2 0.31", "no sound", or the microphone's
// failure ("No microphone found: ...").
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/microphone.h"
#include "tuner/note.h"
#include "tuner/pitch.h"

int main() {
  using namespace corvanta;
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
