/*
 * Brings a course file's bytes to UTF-8 and gives the rest of the program its operations on UTF-8
 * text. DecodeCourseText takes the form from DetectCourseEncoding, removes the byte-order mark and
 * passes whatever is not UTF-8 already to a converter, which builds its output with AppendUtf8.
 * One strict decoder, DecodeUtf8At, settles what counts as valid UTF-8 for detection, sequence
 * lengths and case folding alike. The functions share no state beyond a constant table.
 */
#include "wincompat/text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace corvanta::wincompat {

// Checks nothing: a surrogate or a value above 0x10FFFF is encoded as it comes, so callers pass
// real code points. For example 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// 0x80..0x9F of Windows-1252. The five bytes Windows leaves undefined map to
// the C1 control of the same value, as MultiByteToWideChar does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one sequence at bytes[i]; returns its length, or 0 when invalid.
std::size_t DecodeUtf8At(std::string_view bytes, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len = 0;
  // The smallest code point that needs this length; a smaller result is an overlong form, such as
  // C0 80 for 0.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to bytes[i + len - 1]; a sequence cut off by the end
  // of the text counts as invalid.
  if (i + len > bytes.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

char32_t FoldCodePoint(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  // 0xD7 is the multiplication sign, the one non-letter among these capitals.
  if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 0x20;
  // Latin Extended-A pairs capitals on even code points, except the block
  // 0x139..0x148 and 0x179..0x17E where capitals are odd.
  if (cp >= 0x100 && cp <= 0x17F) {
    const bool oddCapitals = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    // These have no partner next to them, and parity alone would pair some wrongly: 0x138 would
    // become 0x139.
    if (cp == 0x130 || cp == 0x131 || cp == 0x138 || cp == 0x149 || cp == 0x17F) return cp;
    // The small form of this capital lies in Latin-1; by parity it would become 0x179, another
    // capital.
    if (cp == 0x178) return 0xFF;
    const bool capital = oddCapitals ? (cp % 2 == 1) : (cp % 2 == 0);
    return capital ? cp + 1 : cp;
  }
  return cp;
}

}  // namespace

std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i) {
  char32_t cp = 0;
  return i < bytes.size() ? DecodeUtf8At(bytes, i, cp) : 0;
}

bool IsValidUtf8(std::string_view bytes) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    // Catalogues are mostly ASCII: eight bytes at a time while they are.
    if (std::uint64_t word = 0; bytes.size() - i >= sizeof word) {
      std::memcpy(&word, bytes.data() + i, sizeof word);
      // Tests the top bit of all eight bytes at once, so byte order does not matter. A word with
      // any other byte goes on to decode one sequence, which keeps i at the start of a sequence.
      if ((word & 0x8080808080808080u) == 0) {
        i += sizeof word;
        continue;
      }
    }
    const std::size_t len = DecodeUtf8At(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else if (b < 0xA0) {
      AppendUtf8(out, kCp1252High[b - 0x80]);
    } else {
      // From 0xA0 up, Windows-1252 bytes equal their code points.
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const std::size_t units = bytes.size() / 2;
  auto unitAt = [&](std::size_t k) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                 (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
  };
  for (std::size_t k = 0; k < units; ++k) {
    const char16_t u = unitAt(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
      const char16_t low = unitAt(k + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
        ++k;
        continue;
      }
    }
    // Only the unpaired unit is replaced; the unit after it is read on its own in the next round.
    AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : char32_t{u});
  }
  return out;
}

CourseEncoding DetectCourseEncoding(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return CourseEncoding::kUtf16Le;
  const bool bom = bytes.starts_with("\xEF\xBB\xBF");
  // Shortens the local view only, so DecodeCourseText has to drop the mark itself.
  if (bom) bytes.remove_prefix(3);
  if (!IsValidUtf8(bytes)) return CourseEncoding::kWindows1252;
  return bom ? CourseEncoding::kUtf8WithBom : CourseEncoding::kUtf8;
}

std::string DecodeCourseText(std::string_view bytes) {
  switch (DetectCourseEncoding(bytes)) {
    case CourseEncoding::kUtf16Le:
      return Utf16LeToUtf8(bytes.substr(2));
    case CourseEncoding::kUtf8WithBom:
      return std::string(bytes.substr(3));
    case CourseEncoding::kUtf8:
      return std::string(bytes);
    case CourseEncoding::kWindows1252:
      break;
  }
  // Bytes that open with the UTF-8 mark but are not valid UTF-8 land here; left in, the mark would
  // turn into three visible characters.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return Windows1252ToUtf8(bytes);
}

std::string DecodeCourseText(std::string&& bytes) {
  switch (DetectCourseEncoding(bytes)) {
    case CourseEncoding::kUtf8WithBom:
      bytes.erase(0, 3);
      return std::move(bytes);
    case CourseEncoding::kUtf8:
      return std::move(bytes);
    default:
      return DecodeCourseText(std::string_view(bytes));
  }
}

// Counts the bytes that start a character and cuts just before the one over the limit: "aéb" with
// maxChars 2 keeps three bytes. The result points into text and lives no longer than it.
std::string_view TruncateUtf8(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == maxChars) return text.substr(0, i);
      ++chars;
    }
  }
  return text;
}

std::string FoldCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  char32_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    // Plain ASCII, which nearly every name is, needs no decoding.
    if (const auto c = static_cast<unsigned char>(utf8[i]); c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
      ++i;
      continue;
    }
    const std::size_t len = DecodeUtf8At(utf8, i, cp);
    if (len == 0) {
      // Not UTF-8: a byte of its own, compared as it is.
      out += utf8[i++];
      continue;
    }
    if (len == 1) {
      out += static_cast<char>(FoldCodePoint(cp));
    } else {
      AppendUtf8(out, FoldCodePoint(cp));
    }
    i += len;
  }
  return out;
}

}  // namespace corvanta::wincompat
