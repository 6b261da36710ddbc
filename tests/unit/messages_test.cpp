/*
 * Pins down the exact texts and addresses the program builds: error messages, file URLs and the
 * paths they stand for, links, the about text and labels with access keys. Each test passes plain
 * strings in and compares what comes back; no file is opened and no state is shared between tests.
 * FileUrlFromPath and PathFromFileUrl are inverses, and one test sends paths through both. Several
 * functions answer unusable input with an empty string, so their tables hold such rows too.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/file_url.h"

namespace corvanta {
namespace {

TEST(MessagesTest, ApplicationErrorTextAddsAFullStopAboveTheFullStop) {
  // The rule goes by the last byte: one greater than '.' (0x2E) gets a full stop, any other leaves
  // the text alone. So '!' (0x21), ')' (0x29) and '-' (0x2D) add nothing, while '/' (0x2F) does.
  // The last byte of "Café" is 0xA9, which must be compared as unsigned: as a negative char it
  // would get no full stop.
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {{"Failed", "Failed."},    {"Failed.", "Failed."},         {"Failed!", "Failed!"},
               {"Failed -", "Failed -"}, {"Failed/", "Failed/."},        {"", ""},
               {"(code 5)", "(code 5)"}, {"Caf\xC3\xA9", "Caf\xC3\xA9."}};
  for (const auto& c : cases) EXPECT_EQ(ApplicationErrorText(c.message), c.shown) << c.message;
}

TEST(MessagesTest, NavigationErrorMessageFallsBackInTurn) {
  // Spaces, line ends and full stops are trimmed from the end of the first text.
  EXPECT_EQ(NavigationErrorMessage("Unspecified error. \r\n", "sys", 5), "Unspecified error");
  // Trimming leaves nothing of this first text, so the system's text is used, and that one keeps
  // its full stop.
  EXPECT_EQ(NavigationErrorMessage(" ..\t", "The parameter is incorrect.", 5),
            "The parameter is incorrect.");
  // With both texts empty the code itself is shown, in hexadecimal without a 0x.
  EXPECT_EQ(NavigationErrorMessage("", "", 0x80004005), "OLE error 80004005");
}

TEST(MessagesTest, FileUrlsForEveryFormOfAbsolutePath) {
  // The start of the path decides its form, and the form decides what a backslash means: part of a
  // name after a leading '/', a separator in a drive or share path. Non-ASCII characters are
  // escaped byte by byte, so C3 89 becomes %C3%89. "C:x.htm" depends on the drive's current folder
  // and "\\server" names no share, so neither is absolute.
  const struct {
    const char* path;
    const char* url;
  } cases[] = {
      // POSIX
      {"/course/data/lesson01.htm", "file:///course/data/lesson01.htm"},
      {"/my course/#1 100%.htm", "file:///my%20course/%231%20100%25.htm"},
      {"/c/\xC3\x89tude?.htm", "file:///c/%C3%89tude%3F.htm"},
      {"/c/a;b&c=d+e'f\".htm", "file:///c/a%3Bb%26c%3Dd%2Be%27f%22.htm"},
      {"/c/back\\slash.htm", "file:///c/back%5Cslash.htm"},  // a name, not a separator
      // A Windows drive
      {"C:\\Course\\data\\lesson01.htm", "file:///C:/Course/data/lesson01.htm"},
      {"c:/Course/x.htm", "file:///c:/Course/x.htm"},
      {"C:\\Users\\\xC3\x89l\xC3\xA8ve\\Cours de guitare\\#1.htm",
       "file:///C:/Users/%C3%89l%C3%A8ve/Cours%20de%20guitare/%231.htm"},
      // A Windows network share
      {"\\\\server\\share\\course\\x y.htm", "file://server/share/course/x%20y.htm"},
      // Long Windows paths
      {"\\\\?\\C:\\Course\\x.htm", "file:///C:/Course/x.htm"},
      {"\\\\?\\UNC\\server\\share\\x.htm", "file://server/share/x.htm"},
      // Not absolute in any form: no URL
      {"", ""},
      {"data\\x.htm", ""},
      {".\\data\\x.htm", ""},
      {"C:x.htm", ""},
      {"\\\\server", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUrlFromPath(c.path), c.url) << c.path;
}

// The way back, for an address the engine reports (a video's source).
TEST(MessagesTest, AFileUrlGivesThePathItWasWrittenFor) {
  // The query and fragment are dropped, the scheme is read in either case, and localhost counts as
  // no host. A drive letter or a host brings back a Windows path with backslashes. %00 is refused,
  // since a zero byte would end the path early wherever it is passed on as a C string.
  const struct {
    const char* url;
    const char* path;
  } cases[] = {
      {"file:///course/data/lesson01.mp4", "/course/data/lesson01.mp4"},
      {"file:///my%20course/%231%20100%25.htm", "/my course/#1 100%.htm"},
      {"file:///c/%C3%89tude%3F.htm", "/c/\xC3\x89tude?.htm"},
      {"file:///c/back%5Cslash.htm", "/c/back\\slash.htm"},
      {"FILE:///c/x.mp4", "/c/x.mp4"},
      {"file://localhost/c/x.mp4", "/c/x.mp4"},
      {"file:///c/x.mp4?t=1#start", "/c/x.mp4"},
      {"file:///C:/Course/data/lesson01.mp4", "C:\\Course\\data\\lesson01.mp4"},
      {"file:///c:/Course/x.htm", "c:\\Course\\x.htm"},
      {"file://server/share/course/x%20y.htm", "\\\\server\\share\\course\\x y.htm"},
      {"file:///c/a%00b.mp4", ""},
      {"https://example.com/x.mp4", ""},
      {"file:", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PathFromFileUrl(c.url), c.path) << c.url;
  // Only paths in their plain form come back unchanged. A "\\?\" prefix is lost in the URL, and
  // "c:/Course/x.htm" would return with backslashes, so such paths are not in this list.
  for (const char* path : {"/course/data/lesson01.htm", "/c/a;b&c=d+e'f\".htm",
                           "C:\\Users\\\xC3\x89l\xC3\xA8ve\\Cours de guitare\\#1.htm",
                           "\\\\server\\share\\course\\x y.htm"}) {
    EXPECT_EQ(PathFromFileUrl(FileUrlFromPath(path)), path);
  }
}

// As an engine reports back the page it was sent to.
TEST(MessagesTest, SamePageReadsEscapesAndLeavesOutTheFragment) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"file:///c/x.htm", "file:///c/x.htm", true},
      {"file:///my%20course/%C3%89tude.htm", "file:///my course/\xC3\x89tude.htm", true},
      {"file:///c/%c3%a9.htm", "file:///c/%C3%A9.htm", true},
      {"file:///c/%7Ex.htm", "file:///c/~x.htm", true},
      {"FILE:///c/x.htm", "file:///c/x.htm", true},
      {"file:///c/x.htm#chords", "file:///c/x.htm", true},
      {"file:///c/%231.htm", "file:///c/#1.htm", false},  // an escaped '#' is part of the name
      {"file:///c/X.htm", "file:///c/x.htm", false},
      {"file:///c/x.htm", "file:///c/y.htm", false},
      {"file:///c/100%25.htm", "file:///c/100%.htm", true},
      {"file:///c/100%2", "file:///c/100%2", true},  // a cut escape stays as it is
      {"", "file:///c/x.htm", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SamePage(c.a, c.b), c.same) << c.a << " " << c.b;
}

// A page's reference read against the page's own address, as engines read
// it (a course authored on Windows writes '\\' between folders).
TEST(MessagesTest, AReferenceIsResolvedAgainstThePagesAddress) {
  // The reference replaces what follows the last '/' of the base's path, and ".." then removes a
  // folder: /c/data/ with ../media/ch.vtt gives /c/media/ch.vtt. Steps above the root are dropped.
  // Backslashes turn into '/' in the path only, so the one after '?' stays. A reference with its
  // own scheme ignores the base, and "//host/b.vtt" gives no address.
  const struct {
    const char* base;
    const char* reference;
    const char* resolved;
  } cases[] = {
      {"file:///c/data/a.htm", "ch.vtt", "file:///c/data/ch.vtt"},
      {"file:///c/data/a.htm", "./sub/ch.vtt", "file:///c/data/sub/ch.vtt"},
      {"file:///c/data/a.htm", "../media/ch.vtt", "file:///c/media/ch.vtt"},
      {"file:///c/data/a.htm", "..\\media\\ch.vtt", "file:///c/media/ch.vtt"},
      {"file:///c/data/a.htm", "../../../../x.vtt", "file:///x.vtt"},
      {"file:///c/data/a.htm", "/etc/x.vtt", "file:///etc/x.vtt"},
      {"file:///c/data/a.htm", "Take%20ch.vtt#t=1", "file:///c/data/Take%20ch.vtt#t=1"},
      {"file:///c/data/a.htm?q=1", "b.vtt?x=a\\b", "file:///c/data/b.vtt?x=a\\b"},
      {"file:///c/data/a.htm", "FILE:///d/../e.vtt", "FILE:///e.vtt"},
      {"file:///c/data/a.htm", "http://host/a/../b.vtt", "http://host/b.vtt"},
      {"file:///c/data/a.htm", "//host/b.vtt", ""},
      {"file:///c/data/a.htm", "#part", "file:///c/data/a.htm#part"},
      {"file:///C:/course/data/a.htm", "..\\ch.vtt", "file:///C:/course/ch.vtt"},
      {"/c/data/a.htm", "ch.vtt", ""},  // no scheme: no page address
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolvedAddress(c.base, c.reference), c.resolved) << c.base << " " << c.reference;
  }
}

TEST(MessagesTest, AboutTextLinesAreJoinedByLineFeedThenCarriageReturn) {
  const std::string_view text = kAboutText;
  EXPECT_TRUE(text.starts_with("Corvanta Courseware Version 1.0\n\r\n\r"));
  std::size_t separators = 0;
  // Going on by 2 skips the whole pair, so the "\n\r\n\r" after the first line counts as two
  // separators, with an empty line between them.
  for (std::size_t at = text.find("\n\r"); at != std::string_view::npos;
       at = text.find("\n\r", at + 2)) {
    ++separators;
  }
  EXPECT_EQ(separators, 4u) << "five lines";
  EXPECT_FALSE(text.ends_with("\r")) << "nothing follows the last line";
  EXPECT_EQ(DisplayText(text).find('\r'), std::string::npos);
  EXPECT_EQ(DisplayText("a\n\rb\n\r\n\rc"), "a\nb\n\nc");
}

TEST(MessagesTest, CourseLinksEndInTheFixedPaths) {
  // The fixed path brings its own leading slash, so a site address with or without a final slash
  // gives exactly one.
  EXPECT_EQ(CourseLink("http://www.corvanta.example", kWebsitePath),
            "http://www.corvanta.example/?r=cw100");
  EXPECT_EQ(CourseLink("http://www.corvanta.example/", kOnlineHelpPath),
            "http://www.corvanta.example/help/?r=cw100");
  EXPECT_EQ(OpenFailedMessage("/c/My Doc.odt"),
            "An error occurred trying to open \"/c/My Doc.odt\"");
  EXPECT_EQ(OpenFailedMessage(""), "An error occurred trying to open \"\"");
}

}  // namespace
}  // namespace corvanta

namespace corvanta {
namespace {

TEST(MessagesTest, AccessKeysMarkTheFirstMatchingLetter) {
  EXPECT_EQ(WithAccessKey("About", 'A'), "&About");
  EXPECT_EQ(WithAccessKey("Visit Website", 'W'), "Visit &Website");
  // The first match wins whatever its case: the 'd' of "Hide", not the one in "Window".
  EXPECT_EQ(WithAccessKey("Hide Workbook Window", 'd'), "Hi&de Workbook Window");
  EXPECT_EQ(WithAccessKey("Exit", 'X'), "E&xit");
  // A single '&' marks the key, so one that belongs to the text has to be doubled.
  EXPECT_EQ(WithAccessKey("Rock & Roll", 'R'), "&Rock && Roll") << "a real ampersand stays one";
  EXPECT_EQ(WithAccessKey("Lessons", 'z'), "Lessons") << "no such letter: no key";
}

}  // namespace
}  // namespace corvanta
