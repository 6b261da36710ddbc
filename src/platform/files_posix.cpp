#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

namespace corvanta::platform {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  using Status = FileContents::Status;
  // Non-blocking, so that opening a named pipe nobody writes to returns at
  // once; the type is then read from the open file itself, so nothing can
  // be swapped in between the test and the read.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    // A socket cannot be opened at all; it is no more a file than a pipe is.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {Status::kNotAFile, {}};
    return {Status::kUnreadable, {}};
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return {Status::kUnreadable, {}};
  if (!S_ISREG(st.st_mode)) return {Status::kNotAFile, {}};
  if (static_cast<std::size_t>(st.st_size) > maxBytes) return {Status::kTooLarge, {}};

  FileContents file{Status::kRead, {}};
  // One byte more than the file holds, so that the read that finds its end
  // has room without growing the buffer.
  file.bytes.resize(std::min(maxBytes, static_cast<std::size_t>(st.st_size)) + 1);
  std::size_t have = 0;
  for (;;) {
    // One byte of room past the limit tells a file that grew while it was
    // read from one that is exactly at it.
    if (file.bytes.size() - have < 1) {
      if (file.bytes.size() > maxBytes) return {Status::kTooLarge, {}};
      file.bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(file.bytes.size() * 2, 4096)));
    }
    const ssize_t got = ::read(fd.get(), file.bytes.data() + have, file.bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {Status::kUnreadable, {}};
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  if (have > maxBytes) return {Status::kTooLarge, {}};
  file.bytes.resize(have);
  return file;
}

}  // namespace corvanta::platform
