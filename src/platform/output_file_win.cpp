/*
 * Writes a new file through one Win32 handle, with a single file pointer behind both kinds of
 * write. Append and WriteAt each move that pointer before WriteAll runs, so neither depends on
 * where the last write ended. Failures come back as text with the GetLastError() number, and after
 * Close() further writes answer "closed".
 */
#include <windows.h>

#include <algorithm>

#include "platform/output_file.h"
#include "platform/wide.h"

namespace corvanta::platform {
namespace {

std::string Reason(const std::string& what) {
  return what + " (error " + std::to_string(GetLastError()) + ")";
}

class WindowsOutputFile final : public OutputFile {
 public:
  WindowsOutputFile(HANDLE file, std::string path) : file_(file), path_(std::move(path)) {}
  ~WindowsOutputFile() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }

  std::string Append(std::string_view bytes) override {
    if (file_ == INVALID_HANDLE_VALUE) return "closed";
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(file_, zero, nullptr, FILE_END)) return Reason("cannot write " + path_);
    return WriteAll(bytes);
  }

  std::string WriteAt(std::uint64_t offset, std::string_view bytes) override {
    if (file_ == INVALID_HANDLE_VALUE) return "closed";
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) return Reason("cannot write " + path_);
    return WriteAll(bytes);
  }

  std::string Close() override {
    if (file_ == INVALID_HANDLE_VALUE) return "";
    // The reason is built before CloseHandle, which may change the last error. The handle is
    // closed even if the flush fails.
    const std::string why = FlushFileBuffers(file_) ? "" : Reason("cannot write " + path_);
    const bool closed = CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    if (!why.empty()) return why;
    return closed ? "" : Reason("cannot write " + path_);
  }

 private:
  std::string WriteAll(std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      // WriteFile counts in a 32-bit DWORD, so larger data goes in pieces of at most 1 GiB: 2.5
      // GiB takes at least three calls.
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
      DWORD wrote = 0;
      if (!WriteFile(file_, bytes.data() + done, want, &wrote, nullptr) || wrote == 0) {
        return Reason("cannot write " + path_);
      }
      done += wrote;
    }
    return "";
  }

  // Owned by this object; INVALID_HANDLE_VALUE marks it closed, which makes a second Close()
  // harmless.
  HANDLE file_;
  std::string path_;
};

}  // namespace

// CREATE_NEW fails when the name is taken. FILE_SHARE_WRITE is left out, so nobody else can open
// the file for writing meanwhile.
std::unique_ptr<OutputFile> CreateNewFile(const std::string& path, std::string& error) {
  // Read and removed by others while it records (a student's player
  // opening it, the program removing it): shared for both.
  const HANDLE file =
      CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = Reason("cannot make " + path);
    return nullptr;
  }
  error.clear();
  return std::make_unique<WindowsOutputFile>(file, path);
}

}  // namespace corvanta::platform
