// Arbitrary bytes as a progress file: whatever reads as whole writes back
// to the same text and reads again to the same progress; nothing else is
// taken.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "practice/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const corvanta::ProgressReading reading = corvanta::ReadProgressText(bytes);
  if (!reading.progress) {
    if (reading.damage.empty()) std::abort();
    return 0;
  }
  const std::string text = corvanta::WriteProgressText(*reading.progress);
  const corvanta::ProgressReading again = corvanta::ReadProgressText(text);
  if (!again.progress || *again.progress != *reading.progress) std::abort();
  if (corvanta::WriteProgressText(*again.progress) != text) std::abort();
  return 0;
}
