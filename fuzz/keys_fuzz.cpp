// The student's keys file as any bytes, and the keys pressed on it: never a
// fault; every binding kept is written back and read as the same binding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "practice/bindings.h"
#include "practice/keys.h"

using namespace corvanta::practice;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Bindings read = ReadBindings(text, "keys.conf");
  std::string again;
  for (const Binding& b : read.bindings) {
    const std::optional<BoundKey> key = KeyNamed(b.key.shown);
    if (!key || *key != b.key) std::abort();
    again += (b.hold ? "hold:" : "") + b.key.shown + " " +
             (b.action ? std::string(RowOf(*b.action).name) : "ignore") + "\n";
  }
  const Bindings reread = ReadBindings(again);
  if (!reread.problems.empty() || reread.bindings.size() != read.bindings.size()) std::abort();
  for (std::size_t i = 0; i < read.bindings.size(); ++i) {
    if (reread.bindings[i].key != read.bindings[i].key ||
        reread.bindings[i].hold != read.bindings[i].hold ||
        reread.bindings[i].action != read.bindings[i].action) {
      std::abort();
    }
  }
  (void)KeysInForce(read);
  (void)KeyList(read);
  // The same bytes as keys going down and up, and hold times running out.
  KeyPresses presses(read);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const int code = data[i] & 0x7f;
    switch (data[i + 1] % 3) {
      case 0: {
        const auto down = presses.KeyDown(code, data[i + 1] & 8, data[i + 1] & 16,
                                          static_cast<char>(data[i + 1] & 0x7f));
        if (down.press && KeyOf(*down.press) == nullptr && *down.press != (data[i + 1] & 0x7f)) {
          std::abort();
        }
        break;
      }
      case 1:
        (void)presses.HoldTimeUp();
        break;
      default:
        (void)presses.KeyUp(code);
        break;
    }
  }
  return 0;
}
