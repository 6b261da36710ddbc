// File systems where names are case-sensitive and '/' alone separates.
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/text.h"

namespace corvanta::platform {

struct RealFileSystem::Impl {
  struct Listing {
    bool readable = false;
    std::unordered_map<std::string, std::vector<std::string>> byFoldedName;
  };
  std::unordered_map<std::string, Listing> listings;
  // Lexical directory path -> the same directory as named on disk.
  std::unordered_map<std::string, std::optional<std::string>> resolvedDirs;
  std::string cwd;

  const Listing& ListingOf(const std::string& dir) {
    auto [it, inserted] = listings.try_emplace(dir);
    if (inserted) {
      std::error_code ec;
      std::filesystem::directory_iterator entries(dir, ec);
      if (!ec) {
        it->second.readable = true;
        for (const auto& entry : entries) {
          std::string name = entry.path().filename().string();
          it->second.byFoldedName[FoldCase(name)].push_back(std::move(name));
        }
      }
    }
    return it->second;
  }

  // An exact name is preferred; among several that differ only in case the
  // smallest wins, so the choice does not depend on directory order.
  std::optional<std::string> MatchInDir(const std::string& dir, const std::string& name) {
    const Listing& listing = ListingOf(dir);
    const auto it = listing.byFoldedName.find(FoldCase(name));
    if (it == listing.byFoldedName.end()) return std::nullopt;
    const std::string* best = nullptr;
    for (const std::string& candidate : it->second) {
      if (candidate == name) return candidate;
      if (best == nullptr || candidate < *best) best = &candidate;
    }
    return *best;
  }

  static std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
  }

  // `absolute` is lexically expanded. Walks it component by component from
  // the root, letter case ignored where the exact name is missing.
  std::optional<std::string> ResolveOnDisk(const std::string& absolute) {
    const std::size_t slash = absolute.rfind('/');
    const std::string dirPart = slash == 0 ? "/" : absolute.substr(0, slash);
    const std::string name = absolute.substr(slash + 1);
    const std::optional<std::string> dir = ResolveDir(dirPart);
    if (!dir) return std::nullopt;
    const std::optional<std::string> match = MatchInDir(*dir, name);
    if (!match) return std::nullopt;
    return Join(*dir, *match);
  }

  std::optional<std::string> ResolveDir(const std::string& dir) {
    if (dir == "/") return dir;
    if (const auto it = resolvedDirs.find(dir); it != resolvedDirs.end()) return it->second;
    std::optional<std::string> resolved;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      resolved = dir;
    } else if (auto onDisk = ResolveOnDisk(dir)) {
      if (::stat(onDisk->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) resolved = std::move(onDisk);
    }
    resolvedDirs.emplace(dir, resolved);
    return resolved;
  }

  // The existing entry that `path` names, as named on disk.
  std::optional<std::string> Find(std::string_view path, struct stat& st) {
    if (path.empty() || IsDriveLetterPath(path)) return std::nullopt;
    std::string absolute = LexicalExpand(path, cwd);
    if (::stat(absolute.c_str(), &st) == 0) return absolute;
    auto onDisk = ResolveOnDisk(absolute);
    if (onDisk && ::stat(onDisk->c_str(), &st) == 0) return onDisk;
    return std::nullopt;
  }
};

RealFileSystem::RealFileSystem() : impl_(std::make_unique<Impl>()) {
  std::error_code ec;
  impl_->cwd = std::filesystem::current_path(ec).string();
  if (ec || impl_->cwd.empty()) impl_->cwd = "/";
}

RealFileSystem::~RealFileSystem() = default;

bool RealFileSystem::Exists(std::string_view path) {
  struct stat st {};
  return impl_->Find(path, st) && !S_ISDIR(st.st_mode);
}

std::string RealFileSystem::Expand(std::string_view path) {
  if (path.empty()) return {};
  struct stat st {};
  if (auto found = impl_->Find(path, st)) return std::move(*found);
  return LexicalExpand(path, impl_->cwd);
}

bool IsDriveLetterPath(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string LexicalExpand(std::string_view path, std::string_view workingDir) {
  if (path.empty()) return {};
  std::vector<std::string_view> parts;
  auto push = [&parts](std::string_view text) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
      std::size_t end = text.find_first_of("/\\", pos);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view part = text.substr(pos, end - pos);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      pos = end + 1;
    }
  };
  if (path.front() != '/' && path.front() != '\\') push(workingDir);
  push(path);
  std::string out;
  for (const std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

}  // namespace corvanta::platform
