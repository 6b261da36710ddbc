#include <gtest/gtest.h>

#include "platform/files.h"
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
  for (const auto& c : cases) {
    const FileContents file = ReadRegularFile(c.path, 4096);
    EXPECT_EQ(file.status, c.status) << c.path;
    EXPECT_EQ(file.bytes.size(), c.size) << c.path;
  }
}

}  // namespace
}  // namespace corvanta::platform
