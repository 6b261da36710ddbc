#pragma once

// Plays a sound file (a take) through the system's default output, outside
// the page engine: GStreamer's playbin on Linux, PlaySound on Windows. One
// sound at a time; a new one stops the last.
#include <memory>
#include <string>

namespace corvanta::platform {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Starts playing the file at `path` (UTF-8); "" when it plays, or why not.
  virtual std::string Play(const std::string& path) = 0;
  virtual void Stop() = 0;
};

std::unique_ptr<SoundPlayer> SystemSoundPlayer();

}  // namespace corvanta::platform
