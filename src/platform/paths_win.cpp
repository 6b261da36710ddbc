// Windows: the file system already ignores letter case and takes both
// separators, so the system's own functions answer directly.
#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include "platform/paths.h"
#include "platform/wide.h"

namespace corvanta::platform {
struct RealFileSystem::Impl {};

RealFileSystem::RealFileSystem() = default;
RealFileSystem::~RealFileSystem() = default;

bool RealFileSystem::Exists(std::string_view path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string RealFileSystem::Expand(std::string_view path) {
  if (path.empty()) return {};
  const std::wstring wide = Widen(path);
  // Long paths are kept whole: the buffer grows to what the system asks for.
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring out(n, L'\0');
  n = GetFullPathNameW(wide.c_str(), n, out.data(), nullptr);
  out.resize(n);
  return Narrow(out);
}

bool ChangeDirectory(const std::string& folder) {
  return SetCurrentDirectoryW(Widen(folder).c_str()) != 0;
}

std::vector<std::string> ProgramArguments(int, char**) {
  // The narrow arguments are in the ANSI code page and lose what it cannot
  // spell; the wide command line has every character.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return args;
}

EntryKind RealFileSystem::Kind(std::string_view path) {
  return path.empty() ? EntryKind::kMissing : KindOf(std::string(path));
}

EntryKind KindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kMissing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kFolder : EntryKind::kOther;
}

bool IsDriveLetterPath(std::string_view) { return false; }

std::string LexicalExpand(std::string_view path, std::string_view) {
  return RealFileSystem().Expand(path);
}

}  // namespace corvanta::platform
