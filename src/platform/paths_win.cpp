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

namespace {

// The system's expansion, which resolves '.' and '..' without asking the
// disk; a relative path is taken against the process's working directory.
// Long paths are kept whole: the buffer grows to what the system asks for.
std::string FullPath(const std::wstring& wide) {
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring out(n, L'\0');
  n = GetFullPathNameW(wide.c_str(), n, out.data(), nullptr);
  out.resize(n);
  return Narrow(out);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string RealFileSystem::Expand(std::string_view path) {
  if (path.empty()) return {};
  return FullPath(Widen(path));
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

std::string LexicalExpand(std::string_view path, std::string_view workingDir) {
  if (path.empty()) return {};
  // Joined to the working directory given, never the process's: a drive
  // ("C:..."), a share ("\\\\server") or a rooted path ("\\x", on the
  // working directory's drive) is whole by itself.
  std::string whole;
  if (path.size() >= 2 && (path[1] == ':' || (IsSeparator(path[0]) && IsSeparator(path[1])))) {
    whole = path;
  } else if (IsSeparator(path[0])) {
    whole =
        std::string(workingDir.substr(0, workingDir.size() >= 2 && workingDir[1] == ':' ? 2 : 0)) +
        std::string(path);
  } else {
    whole = std::string(workingDir) + "\\" + std::string(path);
  }
  return FullPath(Widen(whole));
}

}  // namespace corvanta::platform
