#include <windows.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/wide.h"

namespace corvanta::platform {

FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  using Status = FileContents::Status;
  const std::wstring wide = Widen(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return {Status::kNotAFile, {}};
  }
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {Status::kUnreadable, {}};
  struct Closer {
    HANDLE h;
    ~Closer() { CloseHandle(h); }
  } closer{file};
  // Pipes and devices (\\.\pipe\..., CON, NUL) are no course files.
  if (GetFileType(file) != FILE_TYPE_DISK) return {Status::kNotAFile, {}};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) return {Status::kUnreadable, {}};
  if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) return {Status::kTooLarge, {}};

  FileContents contents{Status::kRead, {}};
  contents.bytes.resize(maxBytes + 1 < static_cast<std::size_t>(size.QuadPart) + 4096
                            ? maxBytes + 1
                            : static_cast<std::size_t>(size.QuadPart) + 4096);
  std::size_t have = 0;
  for (;;) {
    if (have == contents.bytes.size()) {
      if (have > maxBytes) return {Status::kTooLarge, {}};
      contents.bytes.resize(std::min(maxBytes + 1, have * 2));
    }
    const DWORD want =
        static_cast<DWORD>(std::min<std::size_t>(contents.bytes.size() - have, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file, contents.bytes.data() + have, want, &got, nullptr)) {
      return {Status::kUnreadable, {}};
    }
    if (got == 0) break;
    have += got;
  }
  if (have > maxBytes) return {Status::kTooLarge, {}};
  contents.bytes.resize(have);
  return contents;
}

}  // namespace corvanta::platform
