/*
 * Pins down how ini text is looked up: line ends, blanks, quotes, comments, letter case,
 * duplicates and the length cut. A table of small files drives one parameterised test, where each
 * row is parsed afresh and asked for one key. Separate tests cover what a single lookup cannot
 * show: a large section, many lookups on one ParsedIni in changing order, and files opened from
 * disk through OpenIniFile with a size limit.
 */
#include "wincompat/ini.h"

#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "test_support.h"

namespace corvanta::wincompat {
namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct IniCase {
  const char* name;
  // A std::string and not a C string, because value_ends_at_nul has a NUL inside its text and
  // passes the length, 11, itself.
  std::string file;
  const char* section;
  const char* key;
  std::string expected;  // "<default>" when the lookup must fall back
  // gtest finds this by argument-dependent lookup; without it a failing row would be shown as a
  // dump of the struct's bytes.
  friend void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }
};

class IniLookupTest : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniLookupTest, ReadsAsWindowsDoes) {
  const IniCase& c = GetParam();
  // The marker default equals no real value in the table, so a key found empty, as in
  // first_key_wins_even_empty, is told apart from a key not found.
  EXPECT_EQ(ParsedIni(c.file).ReadString(c.section, c.key, "<default>"), c.expected);
}

// A repeated section is not merged with the first: in later_duplicate_keys_not_found the lookup
// ends with the first [a], so j gives the default. The two cut rows show that the limit of 2047
// counts characters, not bytes: 2046 x's and two accented letters keep one of the letters, which
// makes 2048 bytes of UTF-8.
INSTANTIATE_TEST_SUITE_P(
    FinePoints, IniLookupTest,
    ::testing::Values(
        IniCase{"crlf", "[a]\r\nk=v\r\nj=w\r\n", "a", "j", "w"},
        IniCase{"lf", "[a]\nk=v\n", "a", "k", "v"},
        IniCase{"cr_only", "[a]\rk=v\rj=w", "a", "j", "w"},
        IniCase{"mixed_line_ends", "[a]\r\nk=v\rj=w\nm=x", "a", "m", "x"},
        IniCase{"last_line_without_end", "[a]\nk=v", "a", "k", "v"},
        IniCase{"section_case", "[LESSONS]\ncount=3", "lessons", "count", "3"},
        IniCase{"key_case", "[l2]\nTitle=Open", "L2", "TITLE", "Open"},
        IniCase{"key_case_beyond_ascii", "[a]\n\xC3\x84rger=1", "a", "\xC3\xA4RGER", "1"},
        IniCase{"folded_key_is_not_its_ascii_twin", "[a]\n\xC3\x84r=1", "a", "ar", "<default>"},
        IniCase{"no_prefix_match_section", "[l1]\nk=v", "l", "k", "<default>"},
        IniCase{"no_prefix_match_key", "[a]\ntitle=v", "a", "tit", "<default>"},
        IniCase{"key_is_not_prefix_of_longer", "[a]\nt=v", "a", "title", "<default>"},
        IniCase{"blanks_around_names", "  [ a ]  \n \t k \t= v", "a", "k", "v"},
        IniCase{"text_after_bracket_ignored", "[a] trailing\nk=v", "a", "k", "v"},
        IniCase{"bracket_in_value_opens_nothing", "[a]\nk=[b]\nj=w", "a", "j", "w"},
        IniCase{"bracket_in_key_opens_nothing", "[a]\nk [b] =w\n [b]\nk=x", "a", "k [b]", "w"},
        IniCase{"header_after_cr_and_blanks", "[a]\rk=v\r\t [b]\rk=w", "b", "k", "w"},
        IniCase{"header_without_bracket", "[a\nk=v", "a", "k", "v"},
        IniCase{"split_at_first_equals", "[a]\nk=x=y", "a", "k", "x=y"},
        IniCase{"blanks_around_value", "[a]\nk=  v w \t", "a", "k", "v w"},
        IniCase{"double_quotes_removed", "[a]\nk=\" v \"", "a", "k", " v "},
        IniCase{"single_quotes_removed", "[a]\nk='v'", "a", "k", "v"},
        IniCase{"outermost_quotes_only", "[a]\nk=\"'v'\"", "a", "k", "'v'"},
        IniCase{"mismatched_quotes_stay", "[a]\nk=\"v'", "a", "k", "\"v'"},
        IniCase{"lone_quote_stays", "[a]\nk=\"", "a", "k", "\""},
        IniCase{"semicolon_in_value_is_data", "[a]\nk=v ; not a comment", "a", "k",
                "v ; not a comment"},
        IniCase{"hash_in_value_is_data", "[a]\nk=#1", "a", "k", "#1"},
        IniCase{"comment_line", "[a]\n;k=v", "a", "k", "<default>"},
        IniCase{"indented_comment_line", "[a]\n  ; k=v", "a", "k", "<default>"},
        IniCase{"line_without_equals", "[a]\nk", "a", "k", "<default>"},
        IniCase{"first_duplicate_section_counts", "[a]\nk=1\n[A]\nk=2\nj=3", "a", "k", "1"},
        IniCase{"later_duplicate_keys_not_found", "[a]\nk=1\n[a]\nj=3", "a", "j", "<default>"},
        IniCase{"first_key_wins_even_empty", "[a]\nk=\nk=2", "a", "k", ""},
        IniCase{"lines_before_first_section", "k=v\n[a]\nj=w", "a", "k", "<default>"},
        IniCase{"value_ends_at_nul", std::string("[a]\nk=ab\0cd", 11), "a", "k", "ab"},
        IniCase{"empty_file", "", "a", "k", "<default>"},
        IniCase{"cut_to_2047", "[a]\nk=" + std::string(3000, 'x'), "a", "k",
                std::string(2047, 'x')},
        IniCase{"cut_counts_characters", "[a]\nk=" + std::string(2046, 'x') + "\xC3\xA9\xC3\xA9",
                "a", "k", std::string(2046, 'x') + "\xC3\xA9"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(IniFileTest, LargeSectionsKeepTheFirstOfEqualKeys) {
  std::string file = "[big]\n";
  for (int i = 0; i < 100; ++i) file += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  // K7 equals k7 without regard to case, so both lines repeat keys that are already there and must
  // lose to the first; the k7 under [other] must not leak into [big].
  file += "K7=late\nk50=late\n[other]\nk7=other\n";
  const ParsedIni ini(file);
  EXPECT_EQ(ini.ReadString("big", "k7", ""), "7");
  EXPECT_EQ(ini.ReadString("BIG", "k50", ""), "50");
  EXPECT_EQ(ini.ReadString("big", "k99", ""), "99");
  EXPECT_EQ(ini.ReadString("big", "k100", "none"), "none");
  EXPECT_EQ(ini.ReadString("other", "k7", ""), "other");
}

TEST(IniFileTest, LookupsInAnyOrderFindTheFirstSectionOfAName) {
  // Readers usually go through the sections in file order; any other order,
  // and a repeated section just after the first, must give the same answers.
  const ParsedIni ini("[l1]\nt=1\n[l1]\nt=dup\n[l2]\nt=2\n[l3]\nt=3\n");
  // The order repeats a name, jumps back from l3 to l1 and skips ahead from l1 to L3, so an answer
  // may not depend on where the lookup before it ended.
  for (const auto& [section, expected] :
       std::vector<std::pair<const char*, const char*>>{{"l1", "1"},
                                                        {"l1", "1"},
                                                        {"l2", "2"},
                                                        {"l3", "3"},
                                                        {"l1", "1"},
                                                        {"L3", "3"},
                                                        {"l2", "2"}}) {
    EXPECT_EQ(ini.ReadString(section, "t", "none"), expected) << section;
  }
  EXPECT_EQ(ini.ReadString("l4", "t", "none"), "none");
}

TEST(IniFileTest, ReadsAndDecodesAWindowsAuthoredFile) {
  testing::TempDir dir;
  // The bytes C9 and E9 are accented letters in the Western Windows code page and no valid UTF-8
  // here; each must come out as two bytes of UTF-8.
  dir.Write("lessons.ini", "[l1]\r\ntitle=\xC9tude en r\xE9\r\n");
  const auto ini = OpenIniFile((dir.path() / "lessons.ini").string(), 1024);
  ASSERT_NE(ini, nullptr);
  EXPECT_EQ(ini->ReadString("l1", "title", ""), "\xC3\x89tude en r\xC3\xA9");
}

TEST(IniFileTest, FilesThatCannotBeReadGiveDefaultsAndOtherEntriesNothing) {
  testing::TempDir dir;
  dir.MakeDir("folder.ini");
  // The file is 118 characters long, over the limit of 64 but under 1024. The entry stands within
  // the first 64, so a read that merely cut the file off would find 3 and fail the test.
  dir.Write("large.ini", "[lessons]\ncount=3\n" + std::string(100, ';'));
  for (const std::string& path : {dir.str() + "/missing.ini", dir.str() + "/large.ini"}) {
    const auto ini = OpenIniFile(path, 64);
    ASSERT_NE(ini, nullptr) << path;
    EXPECT_EQ(ini->ReadString("lessons", "count", "d"), "d") << path;
  }
  EXPECT_EQ(OpenIniFile(dir.str() + "/large.ini", 1024)->ReadString("lessons", "count", "d"), "3");
  // Null is kept for an entry that is there but is no file; a missing or too large file gives an
  // object that answers with defaults.
  EXPECT_EQ(OpenIniFile(dir.str() + "/folder.ini", 1024), nullptr);
}

}  // namespace
}  // namespace corvanta::wincompat
