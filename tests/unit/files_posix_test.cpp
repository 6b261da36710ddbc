#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/files.h"
#include "test_support.h"

namespace corvanta::platform {
namespace {

using Status = FileContents::Status;

// Course files that are not files: each must be told apart at once, without
// blocking on it or reading from it.
TEST(ReadRegularFileTest, EntriesThatAreNoFilesAreRefusedWithoutBlocking) {
  testing::TempDir dir;
  const std::string fifo = dir.str() + "/fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody ever writes to it
  const std::string zero = dir.str() + "/zero.ini";
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  const std::string socketPath = dir.str() + "/socket.ini";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  dir.MakeDir("folder.ini");

  for (const std::string& path :
       {fifo, zero, socketPath, dir.str() + "/folder.ini", std::string("/dev/null")}) {
    const FileContents file = ReadRegularFile(path, 1 << 20);
    EXPECT_EQ(file.status, Status::kNotAFile) << path;
    EXPECT_TRUE(file.bytes.empty()) << path;
  }
  ::close(sock);
}

TEST(ReadRegularFileTest, RegularFilesAreReadUpToTheLimit) {
  testing::TempDir dir;
  dir.Write("empty.ini", "");
  dir.Write("exact.ini", std::string(4096, 'a'));
  dir.Write("over.ini", std::string(4097, 'a'));
  ASSERT_EQ(::symlink((dir.str() + "/exact.ini").c_str(), (dir.str() + "/link.ini").c_str()), 0);
  const struct {
    const char* name;
    Status status;
    std::size_t size;
  } cases[] = {
      {"empty.ini", Status::kRead, 0},         {"exact.ini", Status::kRead, 4096},
      {"link.ini", Status::kRead, 4096},       {"over.ini", Status::kTooLarge, 0},
      {"missing.ini", Status::kUnreadable, 0},
  };
  for (const auto& c : cases) {
    const FileContents file = ReadRegularFile(dir.str() + "/" + c.name, 4096);
    EXPECT_EQ(file.status, c.status) << c.name;
    EXPECT_EQ(file.bytes.size(), c.size) << c.name;
  }
}

TEST(ReadRegularFileTest, AFileThatReportsNoSizeIsStillBoundedByTheLimit) {
  // Kernel files report a size of 0 and give more when read.
  const FileContents file = ReadRegularFile("/proc/self/maps", 16);
  EXPECT_EQ(file.status, Status::kTooLarge);
  EXPECT_EQ(ReadRegularFile("/proc/self/maps", 1 << 20).status, Status::kRead);
}

}  // namespace
}  // namespace corvanta::platform
