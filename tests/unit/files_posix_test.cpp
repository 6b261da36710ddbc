/*
 * Exercises ReadRegularFile against real POSIX entries and UserStateFolder against changed
 * environment variables. The reading tests check that the kind of entry is settled before its
 * content matters, and that the size limit holds even when the reported size is of no use. The
 * last test changes variables of the whole process, so it saves them first and puts them back at
 * the end.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
  // The link leads to a device that never runs out of data, so the target's type has to decide,
  // not the link itself.
  const std::string zero = dir.str() + "/zero.ini";
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  const std::string socketPath = dir.str() + "/socket.ini";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying one byte less than the array holds leaves the last byte at the zero set by the
  // initializer, so the path stays terminated.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  // Binding is what creates the entry in the folder; nothing needs to listen on it.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  dir.MakeDir("folder.ini");

  for (const std::string& path :
       {fifo, zero, socketPath, dir.str() + "/folder.ini", std::string("/dev/null")}) {
    // /dev/null would read as an empty file, so the status has to come from the type and not from
    // the number of bytes.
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
  // In contrast to the link to a device, a link to a regular file is followed and read like the
  // file.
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
    // The limit is inclusive: 4096 bytes are read in full, while 4097 give kTooLarge and no bytes
    // at all, not a cut-off part.
    const FileContents file = ReadRegularFile(dir.str() + "/" + c.name, 4096);
    EXPECT_EQ(file.status, c.status) << c.name;
    EXPECT_EQ(file.bytes.size(), c.size) << c.name;
  }
}

TEST(ReadRegularFileTest, AFileThatReportsNoSizeIsStillBoundedByTheLimit) {
  // Kernel files report a size of 0 and give more when read.
  const FileContents file = ReadRegularFile("/proc/self/maps", 16);
  // A reported size of 0 would pass a check made before reading, so the limit of 16 has to be
  // applied to the bytes as they arrive.
  EXPECT_EQ(file.status, Status::kTooLarge);
  EXPECT_EQ(ReadRegularFile("/proc/self/maps", 1 << 20).status, Status::kRead);
}

// Where progress is kept: $XDG_STATE_HOME when it is absolute (XDG ignores
// a relative one), else ~/.local/state.
TEST(UserStateTest, TheStateFolderIsXdgStateHomeOrLocalState) {
  const char* oldState = std::getenv("XDG_STATE_HOME");
  // The text is copied because a later setenv or unsetenv may invalidate what getenv returned.
  // After that the old pointer serves only to tell whether the variable was set.
  const std::string keptState = oldState != nullptr ? oldState : "";
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome != nullptr ? oldHome : "";
  ::setenv("HOME", "/home/ann", 1);
  const struct {
    const char* state;
    const char* folder;
  } cases[] = {
      {"/var/state", "/var/state/app"},
      {"relative/state", "/home/ann/.local/state/app"},
      {"", "/home/ann/.local/state/app"},
      {nullptr, "/home/ann/.local/state/app"},
  };
  for (const auto& c : cases) {
    // A null state stands for an unset variable and "" for one set to nothing; both must fall back
    // to the folder under HOME.
    if (c.state != nullptr) {
      ::setenv("XDG_STATE_HOME", c.state, 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    // EXPECT rather than ASSERT lets a failing row carry on to the restoring code below.
    EXPECT_EQ(UserStateFolder("app"), c.folder) << (c.state ? c.state : "(unset)");
  }
  ::unsetenv("HOME");
  EXPECT_EQ(UserStateFolder("app"), "") << "no home, no state folder";
  if (oldState != nullptr) {
    ::setenv("XDG_STATE_HOME", keptState.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
  // HOME is already unset here, so there is nothing to undo if it was missing at the start.
  if (oldHome != nullptr) ::setenv("HOME", keptHome.c_str(), 1);
}

}  // namespace
}  // namespace corvanta::platform
