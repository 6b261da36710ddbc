#include "platform/paths.h"

#include <utility>

#include "rules/text.h"

namespace corvanta::platform {

bool PathExists(std::string_view path) { return RealFileSystem().Exists(path); }

std::string ExpandPath(std::string_view path) { return RealFileSystem().Expand(path); }

MemoryFileSystem::MemoryFileSystem(std::string workingDir, const std::vector<std::string>& files)
    : workingDir_(std::move(workingDir)) {
  for (const std::string& file : files) {
    std::string expanded = LexicalExpand(file, workingDir_);
    files_.emplace(rules::FoldCase(expanded), std::move(expanded));
  }
}

const std::string* MemoryFileSystem::Find(std::string_view path) const {
  if (path.empty() || IsDriveLetterPath(path)) return nullptr;
  const auto found = files_.find(rules::FoldCase(LexicalExpand(path, workingDir_)));
  return found != files_.end() ? &found->second : nullptr;
}

bool MemoryFileSystem::Exists(std::string_view path) { return Find(path) != nullptr; }

std::string MemoryFileSystem::Expand(std::string_view path) {
  const std::string* found = Find(path);
  return found != nullptr ? *found : LexicalExpand(path, workingDir_);
}

}  // namespace corvanta::platform
