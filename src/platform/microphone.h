#pragma once

// The system's microphone (its default sound source), opened only while a
// take records or the tuner shows. Its sound comes as mono float samples on
// a thread of the sound system's, each piece with the moment its first
// sample was heard, on the steady clock, so that a take lines up with the
// video it was played against.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace corvanta::platform {

inline constexpr int kMicrophoneRate = 48000;

// The first sample's moment, in microseconds of std::chrono::steady_clock.
using HeardAt = std::int64_t;
// Now, on that clock.
inline HeardAt SteadyNow() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
using OnSamples = std::function<void(std::span<const float> samples, HeardAt firstAt)>;

// What a student reads when there is none, or the system refuses it.
inline constexpr const char* kNoMicrophone = "No microphone found";

class Microphone {
 public:
  virtual ~Microphone() = default;
  // Starts hearing; "" when it hears, or kNoMicrophone (the system's own
  // reason goes to `detail`). `onSamples` is called on another thread until
  // Close() returns.
  virtual std::string Open(OnSamples onSamples, std::string& detail) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
};

// GStreamer's default source on Linux, WASAPI's default recording device on
// Windows.
std::unique_ptr<Microphone> SystemMicrophone();

}  // namespace corvanta::platform
