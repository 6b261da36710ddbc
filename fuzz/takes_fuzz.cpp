// A take's record as a database may hold it (written by hand, or by a
// later version) and a take's file as the disk may hold it: the name the
// program gives is always one it opens, a name it reads is joined to the
// takes' folder only when it is one the program gives, and a file that is
// no take reads as damaged, never as a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "takes/folder.h"
#include "takes/limits.h"
#include "takes/names.h"
#include "takes/wav.h"

using namespace corvanta::takes;

namespace {

int Int(std::string_view& in) {
  int value = 0;
  if (in.size() >= sizeof value) {
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
  }
  return value;
}

std::string Text(std::string_view& in) {
  const std::size_t length = in.empty() ? 0 : static_cast<unsigned char>(in[0]) % 64;
  if (!in.empty()) in.remove_prefix(1);
  const std::string text(in.substr(0, length));
  in.remove_prefix(std::min(length, in.size()));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string_view in = bytes;
  Take take;
  take.lesson = Text(in);
  const int start = Int(in), end = Int(in);
  // (The database's own rules: a span within ten days that ends after it
  // starts, speeds 25 to 200, days of the years 1 to 9999.)
  if (start >= 0 && end > start && end <= 864'000'000) take.span = {start, end};
  take.fromMs = std::abs(Int(in) % 864'000'000);
  take.speed = 25 + std::abs(Int(in) % 176);
  take.day = Int(in) % 2'932'896;
  take.file = Text(in);

  const std::string given = TakeFileName(take, [](const std::string&) { return false; });
  if (!IsTakeFileName(given)) std::abort();
  const std::string path = TakePath("/state/takes", take);
  if (!path.empty()) {
    if (!IsTakeFileName(take.file) || path.find("..") != std::string::npos ||
        path.find('\\') != std::string::npos || path.substr(0, 13) != "/state/takes/") {
      std::abort();
    }
  }
  (void)TakeSpanText(take);
  const Take takes[] = {take, take};
  (void)RefusalText(WhyNotRecord(takes, take.lesson, take.span, take.bytes, true));

  const WavReading reading = ReadWav(bytes);
  if (reading.sound.has_value() == !reading.error.empty()) std::abort();
  if (reading.sound) {
    const std::size_t channels = static_cast<std::size_t>(reading.sound->format.channels);
    if (reading.sound->samples.size() % channels != 0) std::abort();
    for (const float x : reading.sound->samples) {
      if (!(x >= -1.0001f && x <= 1.0001f)) std::abort();
    }
  }
  return 0;
}
