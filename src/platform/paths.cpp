/*
 * Reads files by absolute path from disk, and holds the in-memory course with its lookups. Add
 * fills three tables of the memory course: bytes by exact path, names by folded path, and the
 * folders above each file. Exists and Expand take course paths and go through Find, which expands
 * and folds them. KindOf, Read, ReadPart and SizeOf use the path exactly as given, so a course
 * path has to go through Expand first.
 */
#include "platform/paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "wincompat/text.h"

namespace corvanta::platform {

// The object lives for this one call, so no directory listing is reused by the next.
bool PathExists(std::string_view path) { return RealFileSystem().Exists(path); }

std::string ExpandPath(std::string_view path) { return RealFileSystem().Expand(path); }

namespace {

// A UTF-8 path as the standard library's streams take it on every system.
std::filesystem::path NativePath(const std::string& path) {
  // A u8string tells the path that its bytes are UTF-8; from a plain string, Windows would read
  // them in the system's code page.
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

std::string RealFileSystem::Folder() {
  std::error_code ec;
  const std::u8string folder = std::filesystem::current_path(ec).u8string();
  return ec || folder.empty() ? "/" : std::string(folder.begin(), folder.end());
}

EntryKind RealFileSystem::KindOf(const std::string& path) { return platform::KindOf(path); }

FileContents RealFileSystem::Read(const std::string& path, std::size_t maxBytes) {
  return ReadRegularFile(path, maxBytes);
}

std::string RealFileSystem::ReadPart(const std::string& path, std::uint64_t offset,
                                     std::size_t count) {
  std::ifstream in(NativePath(path), std::ios::binary);
  std::string bytes(count, '\0');
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // Keeps only what was read: 4 bytes asked from offset 8 of a 10-byte file give 2. A failed open
  // or seek leaves gcount at 0 and the result empty.
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

std::uint64_t RealFileSystem::SizeOf(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(NativePath(path), ec);
  // 0 stands for a failure as well as for an empty file.
  return ec ? 0 : size;
}

MemoryFileSystem::MemoryFileSystem(std::string workingDir, const std::vector<std::string>& files)
    : workingDir_(std::move(workingDir)) {
  for (const std::string& file : files) Add(file, {});
}

MemoryFileSystem MemoryFileSystem::WithBytes(std::string workingDir,
                                             const std::map<std::string, std::string>& files) {
  MemoryFileSystem fs(std::move(workingDir), std::vector<std::string>{});
  for (const auto& [file, bytes] : files) fs.Add(file, bytes);
  return fs;
}

void MemoryFileSystem::Add(const std::string& file, std::string bytes) {
  std::string expanded = LexicalExpand(file, workingDir_);
  // The search starts past the root slash: "/c/a/x.mp4" adds "/c" and "/c/a", and the root is
  // added after the loop.
  for (std::size_t slash = expanded.find('/', 1); slash != std::string::npos;
       slash = expanded.find('/', slash + 1)) {
    folders_.insert(expanded.substr(0, slash));
  }
  folders_.insert("/");
  bytes_.insert_or_assign(expanded, std::move(bytes));
  // Last, because it moves the path away. When two names differ only in letter case, emplace keeps
  // the first for lookups, while bytes_ holds both.
  files_.emplace(wincompat::FoldCase(expanded), std::move(expanded));
}

EntryKind MemoryFileSystem::KindOf(const std::string& path) {
  if (bytes_.contains(path)) return EntryKind::kOther;
  return folders_.contains(path) ? EntryKind::kFolder : EntryKind::kMissing;
}

FileContents MemoryFileSystem::Read(const std::string& path, std::size_t maxBytes) {
  const auto it = bytes_.find(path);
  if (it == bytes_.end()) {
    // A folder is told apart from a path that names nothing, which reads as unreadable.
    return {.status = folders_.contains(path) ? FileContents::Status::kNotAFile
                                              : FileContents::Status::kUnreadable};
  }
  if (it->second.size() > maxBytes) return {.status = FileContents::Status::kTooLarge};
  return {.status = FileContents::Status::kRead, .bytes = it->second};
}

std::string MemoryFileSystem::ReadPart(const std::string& path, std::uint64_t offset,
                                       std::size_t count) {
  const auto it = bytes_.find(path);
  // substr throws when the offset lies past the end, so that case is answered here; a count
  // reaching past the end is shortened by substr itself.
  if (it == bytes_.end() || offset >= it->second.size()) return {};
  return it->second.substr(static_cast<std::size_t>(offset), count);
}

std::uint64_t MemoryFileSystem::SizeOf(const std::string& path) {
  const auto it = bytes_.find(path);
  return it == bytes_.end() ? 0 : it->second.size();
}

// Folders are not in files_, so they are never found. The result points into files_ and is the
// path as it was added, whatever the letter case asked for.
const std::string* MemoryFileSystem::Find(std::string_view path) const {
  if (path.empty() || IsDriveLetterPath(path)) return nullptr;
  const auto found = files_.find(wincompat::FoldCase(LexicalExpand(path, workingDir_)));
  return found != files_.end() ? &found->second : nullptr;
}

bool MemoryFileSystem::Exists(std::string_view path) { return Find(path) != nullptr; }

std::string MemoryFileSystem::Expand(std::string_view path) {
  const std::string* found = Find(path);
  return found != nullptr ? *found : LexicalExpand(path, workingDir_);
}

}  // namespace corvanta::platform
