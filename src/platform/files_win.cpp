/*
 * Does the file work through the Windows API: bounded reads, replacement by way of a temporary
 * file, folders, change stamps and real paths. Each path passes through Widen on its way to a wide
 * call, and names that Windows returns come back through Narrow. The functions share no state, and
 * failures come back as a status, a reason, an empty string or a default stamp. Reasons are built
 * from the thread's last error, so they have to be made before another call can replace it.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "platform/wide.h"

namespace corvanta::platform {

FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  using Status = FileContents::Status;
  const std::wstring wide = Widen(path);
  // CreateFileW without the backup flag fails on a folder, which would then be reported as
  // kUnreadable; asking for the attributes first gives kNotAFile instead.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return {Status::kNotAFile, {}};
  }
  // Full sharing lets the file be read while another program has it open for writing, and lets
  // others rename or delete it meanwhile. The size can therefore change during the read, which the
  // loop below allows for.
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
  // The buffer starts with 4096 bytes to spare, but never more than one byte past the limit. With
  // a limit of 10000, a file of 3000 bytes gets 7096, and one of 9000 gets 10001.
  contents.bytes.resize(maxBytes + 1 < static_cast<std::size_t>(size.QuadPart) + 4096
                            ? maxBytes + 1
                            : static_cast<std::size_t>(size.QuadPart) + 4096);
  std::size_t have = 0;
  for (;;) {
    // A full buffer past the limit proves the file too large; otherwise it doubles, up to that one
    // extra byte. A file of exactly maxBytes still leaves a byte of room, so the next read can
    // find its end.
    if (have == contents.bytes.size()) {
      if (have > maxBytes) return {Status::kTooLarge, {}};
      contents.bytes.resize(std::min(maxBytes + 1, have * 2));
    }
    // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB and the loop fetches the
    // rest.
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

namespace {

std::string LastError(const std::string& what) {
  return what + " (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::size_t slash = path.find_last_of("\\/");
  // The search starts at index 3 to step over a drive root such as "C:\": for "C:\a\b.txt" only
  // "C:\a" is made. Results are ignored because a folder already there also fails; one that is
  // really missing shows when the temporary file cannot be created.
  if (slash != std::string::npos) {
    // Makes each missing folder on the way, from the top down.
    for (std::size_t at = path.find_first_of("\\/", 3); at != std::string::npos && at <= slash;
         at = path.find_first_of("\\/", at + 1)) {
      CreateDirectoryW(Widen(path.substr(0, at)).c_str(), nullptr);
    }
  }
  // The process id keeps two running copies of the program from writing to the same temporary
  // file, and staying in the target's folder keeps the final move on one volume.
  const std::string temporary = path + ".tmp-" + std::to_string(GetCurrentProcessId());
  const HANDLE file = CreateFileW(Widen(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError("cannot write " + temporary);
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size() && FlushFileBuffers(file);
  // The reason is taken before CloseHandle, which may change the last error. The handle must be
  // closed before the delete or the move below, as it was opened without sharing.
  const std::string why = ok ? "" : LastError("cannot write " + temporary);
  CloseHandle(file);
  if (!ok) {
    DeleteFileW(Widen(temporary).c_str());
    return why;
  }
  if (!MoveFileExW(Widen(temporary).c_str(), Widen(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const std::string moved = LastError("cannot replace " + path);
    DeleteFileW(Widen(temporary).c_str());
    return moved;
  }
  return "";
}

std::string RenameFile(const std::string& from, const std::string& to) {
  return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING)
             ? ""
             : LastError("cannot rename " + from);
}

void RemoveFile(const std::string& path) { DeleteFileW(Widen(path).c_str()); }

std::string MakeFolders(const std::string& folder) {
  // Each missing folder on the way, from the top down.
  const std::string path = folder + "\\";
  for (std::size_t at = path.find_first_of("\\/", 3); at != std::string::npos;
       at = path.find_first_of("\\/", at + 1)) {
    CreateDirectoryW(Widen(path.substr(0, at)).c_str(), nullptr);
  }
  // The results of the creations are ignored, so this test decides: it accepts folders that were
  // there before and refuses a plain file of that name.
  const DWORD attributes = GetFileAttributesW(Widen(folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
             ? ""
             : LastError("cannot make " + folder);
}

namespace {

// `variable`'s folder and the program's in it; "" without the variable.
std::string KnownFolder(const wchar_t* variable, const std::string& appId) {
  // The first call returns the size with the terminating null, the second the length without it,
  // so the resize drops the null.
  const DWORD n = GetEnvironmentVariableW(variable, nullptr, 0);
  if (n == 0) return "";
  std::wstring folder(n, L'\0');
  folder.resize(GetEnvironmentVariableW(variable, folder.data(), n));
  return Narrow(folder) + "\\" + appId;
}

}  // namespace

std::string UserStateFolder(const std::string& appId) {
  return KnownFolder(L"LOCALAPPDATA", appId);
}

std::string UserConfigFolder(const std::string& appId) { return KnownFolder(L"APPDATA", appId); }

std::string UserCacheFolder(const std::string& appId) {
  const std::string state = UserStateFolder(appId);
  // Without this test an unknown state folder would give "\cache", a path at the root of the
  // current drive.
  return state.empty() ? "" : state + "\\cache";
}

FileStamp StampOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {};
  }
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined:
  // high 1 and low 5 give 4294967301.
  const auto wide = [](DWORD high, DWORD low) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
  };
  return {.size = wide(data.nFileSizeHigh, data.nFileSizeLow),
          .time = wide(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)};
}

std::string RealPath(const std::string& path) {
  // Opening a folder needs the backup flag, and an access of 0 is enough to ask for its name.
  const HANDLE folder =
      CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return "";
  std::wstring out(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(folder, out.data(), static_cast<DWORD>(out.size()), 0);
  // When the buffer is too small the call returns the size needed, null included; on success it
  // returns the length without it. Hence `>=` here, and a second call with the larger buffer.
  if (n >= out.size()) {
    out.resize(n);
    n = GetFinalPathNameByHandleW(folder, out.data(), static_cast<DWORD>(out.size()), 0);
  }
  CloseHandle(folder);
  if (n == 0) return "";
  out.resize(n);
  // The handle's name comes with the long-path prefix.
  if (out.starts_with(L"\\\\?\\")) out.erase(0, 4);
  return Narrow(out);
}

}  // namespace corvanta::platform
