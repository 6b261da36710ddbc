#pragma once

// A test desktop's virtual microphone (scripts/with-desktop.sh): clicks
// played into it at known moments, and how many programs record from the
// sound server. Linux only (pacat, pactl).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace corvanta::testing {

// How many programs the desktop's sound server records for now. (The
// virtual microphone's own reading of its sink is the server's.)
inline int Recordings() {
  FILE* pipe = ::popen("pactl list short source-outputs", "r");
  if (pipe == nullptr) return -1;
  int count = 0;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    if (std::strstr(line, "protocol-native") != nullptr) ++count;
  }
  ::pclose(pipe);
  return count;
}

// Clicks into the virtual microphone (the sink "mic"), one every 250 ms,
// each written when its moment comes on the steady clock (10 ms at a
// time): the moment a click was played is known to within the sound
// server's short buffer.
class ClickFeeder {
 public:
  ClickFeeder() {
    pipe_ = ::popen(
        "pacat --playback --device=mic --format=float32le --rate=48000 "
        "--channels=1 --latency-msec=10 --process-time-msec=5",
        "w");
    if (pipe_ == nullptr) return;
    start_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    thread_ = std::thread([this] { Feed(); });
  }
  ~ClickFeeder() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (pipe_ != nullptr) ::pclose(pipe_);
  }
  bool Feeding() const { return pipe_ != nullptr; }
  // The click times, in steady-clock microseconds.
  static constexpr int kEveryMs = 250;
  std::int64_t ClickUs(std::int64_t n) const {
    return std::chrono::duration_cast<std::chrono::microseconds>(start_.time_since_epoch())
               .count() +
           n * kEveryMs * 1000;
  }

 private:
  void Feed() {
    constexpr int kChunk = 480;  // 10 ms
    std::vector<float> chunk(kChunk);
    for (std::int64_t k = 0; !stop_; ++k) {
      std::this_thread::sleep_until(start_ + std::chrono::milliseconds(10 * k));
      for (int i = 0; i < kChunk; ++i) {
        const std::int64_t sample = k * kChunk + i;
        const std::int64_t into = sample % (48 * kEveryMs);
        chunk[i] = into < 24 ? (into % 2 ? -0.8f : 0.8f) : 0.0f;  // a half-millisecond click
      }
      std::fwrite(chunk.data(), sizeof(float), chunk.size(), pipe_);
      std::fflush(pipe_);
    }
  }

  FILE* pipe_ = nullptr;
  std::chrono::steady_clock::time_point start_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace corvanta::testing
