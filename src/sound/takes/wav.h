#pragma once

// A take's sound as a WAV file (16-bit PCM), which every player and mail
// program takes: written while it records, its sizes filled in at the end,
// and read back for playing and for telling a damaged file.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/output_file.h"

namespace corvanta::takes {

struct SoundFormat {
  int rate = 48000;
  int channels = 1;
  bool operator==(const SoundFormat&) const = default;
};

// Bytes of sound a second in that format.
std::int64_t BytesASecond(SoundFormat format);

// The 44 bytes before the sound, for `dataBytes` of it.
std::string WavHeader(SoundFormat format, std::uint32_t dataBytes);

class WavWriter {
 public:
  // Makes the file (never over another); none, with the reason, when it
  // cannot.
  static std::unique_ptr<WavWriter> Create(const std::string& path, SoundFormat format,
                                           std::string& error);
  // Samples from -1 to 1, interleaved when there are two channels.
  std::string Write(std::span<const float> samples);
  // The header's sizes, the file to the disk and closed.
  std::string Finish();

  double Seconds() const;
  std::int64_t Bytes() const { return 44 + static_cast<std::int64_t>(dataBytes_); }

 private:
  WavWriter(std::unique_ptr<platform::OutputFile> file, SoundFormat format);
  std::unique_ptr<platform::OutputFile> file_;
  SoundFormat format_;
  std::uint64_t dataBytes_ = 0;
  std::string buffer_;
};

struct WavSound {
  SoundFormat format;
  std::vector<float> samples;  // interleaved as in the file
};
struct WavReading {
  std::optional<WavSound> sound;
  std::string error;  // "not a WAV file", "cut short", ...
};
// Reads a 16-bit PCM WAV of one or two channels at 8,000 to 192,000
// samples a second, chunks it does not know passed over.
WavReading ReadWav(std::string_view bytes);

}  // namespace corvanta::takes
