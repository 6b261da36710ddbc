/*
 * Turns the carried click sounds into base64 text for the page script. EmbeddedClicks looks up
 * both sounds by name and passes the two addresses through unchanged.
 */
#include "practice/sounds.h"

#include <utility>

namespace corvanta::practice {

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four digits for each started group of three: 4 bytes take 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Without the casts, a byte from 0x80 up could be sign-extended and spoil the bits above it.
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += kDigits[v >> 6 & 63];
    out += kDigits[v & 63];
  }
  // One or two bytes are left, padded to four digits: "A" gives "QQ==", "AB" gives "QUI=".
  if (const std::size_t left = bytes.size() - i; left > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (left == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += left == 2 ? kDigits[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

ClickSounds EmbeddedClicks(std::string accentUrl, std::string url) {
  return {.accentData = Base64(EmbeddedSound(kAccentClick)),
          .data = Base64(EmbeddedSound(kClick)),
          .accentUrl = std::move(accentUrl),
          .url = std::move(url)};
}

}  // namespace corvanta::practice
