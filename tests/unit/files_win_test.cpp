/*
 * Checks, against real files in temporary folders, what the Windows build says of each kind of
 * path and where it keeps a course's progress. The first test reads every path with the same size
 * limit and compares status and byte count. The second points LOCALAPPDATA, which the whole
 * process shares, at a temporary folder, saves with one store, reads back with another and then
 * restores the variable.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/paths.h"
#include "store/course_store.h"
#include "test_support.h"

namespace corvanta::platform {
namespace {

using Status = FileContents::Status;

TEST(ReadRegularFileTest, FilesFoldersAndDevicesOnWindows) {
  testing::TempDir dir;
  dir.Write("exact.ini", std::string(4096, 'a'));
  dir.Write("over.ini", std::string(4097, 'a'));
  dir.MakeDir("folder.ini");
  const struct {
    std::string path;
    Status status;
    std::size_t size;
  } cases[] = {
      {dir.str() + "\\exact.ini", Status::kRead, 4096},
      {dir.str() + "\\over.ini", Status::kTooLarge, 0},
      {dir.str() + "\\folder.ini", Status::kNotAFile, 0},
      {dir.str() + "\\missing.ini", Status::kUnreadable, 0},
      {"NUL", Status::kNotAFile, 0},  // a device, not a file
  };
  // The limit is inclusive: 4096 bytes are read whole, while 4097 give kTooLarge and no bytes at
  // all, not the first 4096.
  for (const auto& c : cases) {
    const FileContents file = ReadRegularFile(c.path, 4096);
    EXPECT_EQ(file.status, c.status) << c.path;
    EXPECT_EQ(file.bytes.size(), c.size) << c.path;
  }
}

// The progress file on Windows: under %LOCALAPPDATA%, in the application's
// folder, made when missing, written whole and read back.
TEST(UserStateTest, ProgressIsKeptUnderLocalAppData) {
  testing::TempDir local;
  wchar_t old[1024] = {};
  const DWORD had = GetEnvironmentVariableW(L"LOCALAPPDATA", old, 1024);
  SetEnvironmentVariableW(L"LOCALAPPDATA", std::filesystem::path(local.path()).wstring().c_str());
  const std::string folder = UserStateFolder("example.corvanta.Courseware");
  EXPECT_EQ(folder, local.str() + "\\example.corvanta.Courseware");
  testing::TempDir course;
  const std::string real = RealPath(course.str());
  EXPECT_FALSE(real.empty());
  EXPECT_FALSE(real.starts_with("\\\\?\\")) << real;
  {
    // Any line the store reports fails the test. The block ends this store before the next one is
    // made, so the 42 read back cannot come from this object.
    store::CourseStore kept(folder, real, [](const std::string& line) { ADD_FAILURE() << line; });
    kept.Update("data/lesson01.htm", {.position = 42});
    EXPECT_TRUE(kept.Save());
  }
  EXPECT_EQ(KindOf(folder + "\\" + store::DatabaseFileName(real)), EntryKind::kOther);
  store::CourseStore again(folder, real, [](const std::string& line) { ADD_FAILURE() << line; });
  EXPECT_EQ(again.Progress().lessons.at("data/lesson01.htm").position, 42);
  // A length of 0 means there was no value to put back, and nullptr removes the variable.
  SetEnvironmentVariableW(L"LOCALAPPDATA", had > 0 ? old : nullptr);
}

}  // namespace
}  // namespace corvanta::platform
