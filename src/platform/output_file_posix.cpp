/*
 * Writes a new file through one POSIX descriptor, whose file position both kinds of write share.
 * Append and WriteAt therefore each seek first and then hand over to WriteAll, so they can be
 * mixed in any order. Failures come back as text built from errno, and after Close() further
 * writes answer "closed".
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/output_file.h"

namespace corvanta::platform {
namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  std::string Append(std::string_view bytes) override {
    if (fd_ < 0) return "closed";
    if (::lseek(fd_, 0, SEEK_END) < 0) return Reason("cannot write " + path_);
    return WriteAll(bytes);
  }

  std::string WriteAt(std::uint64_t offset, std::string_view bytes) override {
    if (fd_ < 0) return "closed";
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
      return Reason("cannot write " + path_);
    }
    return WriteAll(bytes);
  }

  std::string Close() override {
    if (fd_ < 0) return "";
    // The reason is taken before close(), which may overwrite errno. The descriptor is closed even
    // when the sync fails, and the sync's reason then wins.
    const bool synced = ::fsync(fd_) == 0;
    const std::string why = synced ? "" : Reason("cannot write " + path_);
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!why.empty()) return why;
    return closed ? "" : Reason("cannot write " + path_);
  }

 private:
  std::string WriteAll(std::string_view bytes) {
    // write() may take only part: if it takes 4 of 10 bytes, the next call starts at byte 4 with 6
    // left.
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Reason("cannot write " + path_);
      done += static_cast<std::size_t>(n);
    }
    return "";
  }

  int fd_;
  std::string path_;
};

}  // namespace

std::unique_ptr<OutputFile> CreateNewFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Reason("cannot make " + path);
    return nullptr;
  }
  error.clear();
  return std::make_unique<PosixOutputFile>(fd, path);
}

}  // namespace corvanta::platform
