/*
 * Writes sound as 16-bit PCM WAV and reads it back. Create() puts down a header with the largest
 * sizes, Write() appends samples and counts their bytes in dataBytes_, and Finish() writes the
 * header again with the real count. ReadWav walks the chunks, needs "fmt " before "data", and also
 * reads a file that still has the sizes from Create().
 */
#include "takes/wav.h"

#include <algorithm>
#include <cmath>

namespace corvanta::takes {
namespace {

// Lowest byte first, as WAV stores its numbers, whatever the machine's own order.
void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
std::uint32_t Get16(std::string_view in, std::size_t at) {
  // Without the casts a byte of 0x80 or more could be sign-extended and set all the bits above it.
  // The caller makes sure that at + 1 is inside.
  return static_cast<unsigned char>(in[at]) | (static_cast<unsigned char>(in[at + 1]) << 8);
}
std::uint32_t Get32(std::string_view in, std::size_t at) {
  return Get16(in, at) | (Get16(in, at + 2) << 16);
}

// The most a WAV's sizes can say.
constexpr std::uint64_t kMostData = 0xFFFFFFFFull - 36;

}  // namespace

std::int64_t BytesASecond(SoundFormat format) {
  return static_cast<std::int64_t>(format.rate) * format.channels * 2;
}

std::string WavHeader(SoundFormat format, std::uint32_t dataBytes) {
  std::string h = "RIFF";
  // 36 is the 44-byte header less "RIFF" and this size field. kMostData is 36 below the 32-bit
  // maximum so that this sum cannot wrap.
  Put32(h, 36 + dataBytes);
  h += "WAVEfmt ";
  Put32(h, 16);
  Put16(h, 1);  // PCM
  Put16(h, static_cast<std::uint32_t>(format.channels));
  Put32(h, static_cast<std::uint32_t>(format.rate));
  Put32(h, static_cast<std::uint32_t>(BytesASecond(format)));
  Put16(h, static_cast<std::uint32_t>(format.channels * 2));
  Put16(h, 16);
  h += "data";
  Put32(h, dataBytes);
  return h;
}

std::unique_ptr<WavWriter> WavWriter::Create(const std::string& path, SoundFormat format,
                                             std::string& error) {
  std::unique_ptr<platform::OutputFile> file = platform::CreateNewFile(path, error);
  if (!file) return nullptr;
  // Until the take ends the sizes say "as much as there is": a player
  // opening it meanwhile plays what has come.
  error = file->Append(WavHeader(format, static_cast<std::uint32_t>(kMostData)));
  if (!error.empty()) return nullptr;
  return std::unique_ptr<WavWriter>(new WavWriter(std::move(file), format));
}

WavWriter::WavWriter(std::unique_ptr<platform::OutputFile> file, SoundFormat format)
    : file_(std::move(file)), format_(format) {}

std::string WavWriter::Write(std::span<const float> samples) {
  if (!file_) return "finished";
  // Room left under the 32-bit sizes, in samples of two bytes; samples past it are not written.
  const std::uint64_t room = (kMostData - dataBytes_) / 2;
  const std::size_t count = std::min<std::uint64_t>(samples.size(), room);
  buffer_.clear();
  buffer_.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // NaN and infinity become silence. Clamping comes before scaling so that the result fits 16
    // bits: 1 gives 32767 and -1 gives -32767.
    const float x = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
    const auto value = static_cast<std::int16_t>(std::lround(x * 32767.0f));
    Put16(buffer_, static_cast<std::uint16_t>(value));
  }
  const std::string error = file_->Append(buffer_);
  // Counted only once the append has succeeded, so the final header does not include sound that
  // failed to be written.
  if (error.empty()) dataBytes_ += buffer_.size();
  return error;
}

std::string WavWriter::Finish() {
  if (!file_) return "";
  // The header has the same length each time, so this replaces the first one and leaves the sound
  // alone. The file is closed even when this write fails, and the write's error is then the one
  // returned.
  std::string error = file_->WriteAt(0, WavHeader(format_, static_cast<std::uint32_t>(dataBytes_)));
  const std::string closed = file_->Close();
  // The empty pointer makes a later Write() answer "finished" and a second Finish() do nothing.
  file_.reset();
  return error.empty() ? closed : error;
}

double WavWriter::Seconds() const {
  return static_cast<double>(dataBytes_) / static_cast<double>(BytesASecond(format_));
}

WavReading ReadWav(std::string_view bytes) {
  WavReading reading;
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    reading.error = "not a WAV file";
    return reading;
  }
  std::optional<SoundFormat> format;
  // Chunks start after "RIFF", the size and "WAVE", 12 bytes in all. Each needs 8 bytes for its
  // name and size, so a shorter rest ends the walk.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint64_t size = Get32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > bytes.size()) break;
      const std::uint32_t kind = Get16(bytes, body), channels = Get16(bytes, body + 2);
      const std::uint32_t rate = Get32(bytes, body + 4), bits = Get16(bytes, body + 14);
      if (kind != 1 || bits != 16 || channels < 1 || channels > 2 || rate < 8000 || rate > 192000) {
        reading.error = "not 16-bit PCM sound of one or two channels";
        return reading;
      }
      format = SoundFormat{.rate = static_cast<int>(rate), .channels = static_cast<int>(channels)};
    } else if (id == "data") {
      if (!format) break;
      // A take whose end was never written says "as much as there is":
      // that is read, and a file shorter than its size says is cut short.
      const bool open = size >= kMostData;
      if (!open && body + size > bytes.size()) {
        reading.error = "cut short";
        return reading;
      }
      const std::size_t have = open ? bytes.size() - body : static_cast<std::size_t>(size);
      WavSound sound{.format = *format, .samples = {}};
      // With two channels a frame is 4 bytes: 10 bytes hold 2 frames, so 4 samples are read and
      // the last 2 bytes left out.
      const std::size_t frame = static_cast<std::size_t>(format->channels) * 2;
      // (Whole frames only: a take cut off mid-sample ends at its last.)
      const std::size_t count = have / frame * static_cast<std::size_t>(format->channels);
      sound.samples.reserve(count);
      for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<std::int16_t>(Get16(bytes, body + 2 * i));
        // Divides by the factor Write() multiplies with, so full scale comes back as 1. A -32768
        // from another program lands just below -1.
        sound.samples.push_back(static_cast<float>(value) / 32767.0f);
      }
      reading.sound = std::move(sound);
      return reading;
    }
    // body is at most bytes.size() here, so the subtraction cannot wrap, and `at` is not moved by
    // a size the file does not hold.
    if (size > bytes.size() - body) break;
    // A chunk of odd size is followed by a padding byte: size 5 moves on by 6.
    at = body + static_cast<std::size_t>(size) + (size & 1);
  }
  reading.error = format ? "cut short" : "not a WAV file";
  return reading;
}

}  // namespace corvanta::takes
