#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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

namespace {

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::filesystem::path target(path);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) return "cannot make " + target.parent_path().string() + ": " + ec.message();
  std::string temporary = path + ".XXXXXX";
  Descriptor fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) return Reason(("cannot write in " + target.parent_path().string()).c_str());
  const auto fail = [&temporary](const char* what) {
    const std::string why = Reason(what);
    ::unlink(temporary.c_str());
    return why;
  };
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(("cannot write " + temporary).c_str());
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail(("cannot write " + temporary).c_str());
  if (::rename(temporary.c_str(), path.c_str()) != 0)
    return fail(("cannot replace " + path).c_str());
  return "";
}

std::string RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? "" : Reason(("cannot rename " + from).c_str());
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

std::string MakeFolders(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return ec ? "cannot make " + folder + ": " + ec.message() : "";
}

namespace {

// $<variable>/<appId>, or ~/<fallback>/<appId>: XDG takes only an absolute
// folder from its variable, a relative one is ignored.
std::string XdgFolder(const char* variable, const char* fallback, const std::string& appId) {
  const char* folder = std::getenv(variable);
  if (folder != nullptr && folder[0] == '/') return std::string(folder) + "/" + appId;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/" + fallback + "/" + appId;
}

}  // namespace

std::string UserStateFolder(const std::string& appId) {
  return XdgFolder("XDG_STATE_HOME", ".local/state", appId);
}

std::string UserConfigFolder(const std::string& appId) {
  return XdgFolder("XDG_CONFIG_HOME", ".config", appId);
}

std::string UserCacheFolder(const std::string& appId) {
  return XdgFolder("XDG_CACHE_HOME", ".cache", appId);
}

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {.size = static_cast<std::int64_t>(st.st_size),
          .time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : "";
}

}  // namespace corvanta::platform
