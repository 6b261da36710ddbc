/*
 * Checks how course text in several encodings becomes UTF-8, and how that text is then cut and
 * case-folded. Decoding goes by a byte order mark first; without one, bytes that are valid UTF-8
 * are kept and others are read as Windows-1252. A UTF-8 mark does not settle it, as the bytes
 * after it may still be 1252.
 */
#include "wincompat/text.h"

#include <gtest/gtest.h>

namespace corvanta::wincompat {
namespace {

struct DecodeCase {
  // Also the test's name suffix, so it must be unique and made of letters, digits and underscores.
  // PrintTo shows it in place of the raw bytes.
  const char* name;
  std::string bytes;
  std::string utf8;
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeCourseTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCourseTextTest, DecodesToUtf8) {
  EXPECT_EQ(DecodeCourseText(std::string_view(GetParam().bytes)), GetParam().utf8);
  // Handing over the buffer gives the same text.
  EXPECT_EQ(DecodeCourseText(std::string(GetParam().bytes)), GetParam().utf8);
}

// The UTF-16 inputs with a zero byte need their length given, or the string would end at that
// byte. In the surrogate pair, D83C and DFB8 combine to U+1F3B8, four bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DecodeCourseTextTest,
    ::testing::Values(DecodeCase{"ascii", "count=3\r\n", "count=3\r\n"},
                      DecodeCase{"utf8", "title=Caf\xC3\xA9", "title=Caf\xC3\xA9"},
                      DecodeCase{"utf8_bom_skipped", "\xEF\xBB\xBFtitle=x", "title=x"},
                      // A Windows-authored file: é, the euro sign and curly quotes.
                      DecodeCase{"cp1252", "Caf\xE9 \x80 \x93\x94",
                                 "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D"},
                      DecodeCase{"cp1252_undefined_byte", "\x81", "\xC2\x81"},
                      DecodeCase{"utf8_bom_then_cp1252", "\xEF\xBB\xBF\xE9", "\xC3\xA9"},
                      DecodeCase{"utf16le_bom", std::string("\xFF\xFEt\0\xE9\0", 6), "t\xC3\xA9"},
                      DecodeCase{"utf16le_surrogate_pair",
                                 std::string("\xFF\xFE\x3C\xD8\xB8\xDF", 6), "\xF0\x9F\x8E\xB8"},
                      DecodeCase{"utf16le_lone_surrogate", std::string("\xFF\xFE\x3D\xD8", 4),
                                 "\xEF\xBF\xBD"},
                      DecodeCase{"utf16le_odd_byte_dropped", std::string("\xFF\xFEt\0x", 5), "t"},
                      // Overlong and surrogate encodings are not UTF-8: the file is 1252.
                      DecodeCase{"overlong_is_cp1252", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
                      DecodeCase{"truncated_is_cp1252", "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(TextTest, TruncateCountsCharactersNotBytes) {
  EXPECT_EQ(TruncateUtf8("h\xC3\xA9llo", 2), "h\xC3\xA9");
  EXPECT_EQ(TruncateUtf8("abc", 3), "abc");
  EXPECT_EQ(TruncateUtf8("abc", 0), "");
  EXPECT_EQ(TruncateUtf8("\xE2\x82\xAC\xE2\x82\xAC", 1), "\xE2\x82\xAC");
}

TEST(TextTest, FoldCaseMatchesWindowsNameComparison) {
  EXPECT_EQ(FoldCase("LESSONS"), "lessons");
  EXPECT_EQ(FoldCase("L10"), "l10");
  EXPECT_EQ(FoldCase("\xC3\x89TUDE"), "\xC3\xA9tude");          // É
  EXPECT_EQ(FoldCase("\xC5\xA0kola"), "\xC5\xA1kola");          // Š
  EXPECT_EQ(FoldCase("\xC5\xB8"), "\xC3\xBF");                  // Ÿ
  EXPECT_EQ(FoldCase("\xC5\xB9"), "\xC5\xBA");                  // Ź, odd capital
  EXPECT_EQ(FoldCase("\xC3\x97\xC3\x9F"), "\xC3\x97\xC3\x9F");  // × and ß stay
  // The literal is split because B is a hex digit and would be read as part of the \xFF escape.
  EXPECT_EQ(FoldCase("A\xFF"
                     "B"),
            "a\xFF"
            "b");  // stray byte kept
}

}  // namespace
}  // namespace corvanta::wincompat
