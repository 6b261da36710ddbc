// The catalogue on file systems that tell letter case apart and have entries
// that are no files (named pipes, devices).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "core/catalogue.h"
#include "test_support.h"

namespace corvanta {
namespace {

TEST(CataloguePosixTest, EntriesThatAreNoFilesAreNoCatalogue) {
  testing::TempDir course;
  course.MakeDir("data");
  const std::string catalogue = course.str() + "/data/lessons.ini";
  // Each maker puts its entry at the catalogue's own path. Opening a pipe for reading waits for a
  // writer, and /dev/zero has no end, so a loader that read either like a plain file would hang
  // here instead of failing.
  const std::vector<std::function<void()>> noFiles = {
      [&] { ASSERT_EQ(::mkfifo(catalogue.c_str(), 0600), 0); },  // nobody writes to it
      [&] { ASSERT_EQ(::symlink("/dev/zero", catalogue.c_str()), 0); },
  };
  for (const auto& make : noFiles) {
    // The entry of the round before has to go first, because mkfifo and symlink fail with EEXIST
    // when the path is taken. On a link, remove takes away the link itself and not the device.
    std::filesystem::remove(catalogue);
    make();
    testing::ScopedChdir in(course.path());
    EXPECT_FALSE(LoadCatalogue().has_value());
  }
}

TEST(CataloguePosixTest, PathsInAnotherLetterCaseAreNamedAsOnDisk) {
  testing::TempDir course;
  course.Write("data/lessons.ini",
               "[lessons]\ncount=1\n[l1]\nvsource=.\\Data\\V.HTM\nwsource=WORKBOOK\\W.ODT\n");
  course.Write("data/v.htm");
  course.Write("workbook/w.odt");
  testing::ScopedChdir in(course.path());
  const auto rows = LoadCatalogue();
  ASSERT_TRUE(rows && rows->size() == 1);
  EXPECT_EQ(rows->at(0).videoPage, course.str() + "/data/v.htm");
  EXPECT_EQ(rows->at(0).document, course.str() + "/workbook/w.odt");
  EXPECT_FALSE(rows->at(0).fallbackVideo);
}

// BUY.HTM resolves to data/buy.htm, the page a lesson without a video gets too, so the path cannot
// tell the two apart. The flag does, and it must stay false here.
TEST(CataloguePosixTest, TheFallbackPageInAnotherLetterCaseIsTheLessonsOwn) {
  testing::TempDir course;
  course.Write("data/lessons.ini", "[lessons]\ncount=1\n[l1]\nvsource=.\\DATA\\BUY.HTM\n");
  course.Write("data/buy.htm");
  testing::ScopedChdir in(course.path());
  const auto rows = LoadCatalogue();
  ASSERT_TRUE(rows && rows->size() == 1);
  EXPECT_EQ(rows->at(0).videoPage, course.str() + "/data/buy.htm");
  EXPECT_FALSE(rows->at(0).fallbackVideo) << "violet: the text is not the fallback's own";
}

}  // namespace
}  // namespace corvanta
