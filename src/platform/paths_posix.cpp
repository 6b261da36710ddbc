// File systems where names are case-sensitive and '/' alone separates.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "wincompat/flat_index.h"
#include "wincompat/text.h"

namespace corvanta::platform {

// Lookups are answered from directory listings, read once per directory and
// kept for the object's lifetime: a catalogue names thousands of files in a
// few folders, and one readdir is far cheaper than a stat per name.
struct RealFileSystem::Impl {
  enum class Kind { kMissing, kFile, kDirectory };
  struct Entry {
    std::string name;
    std::string folded;
    Kind kind;
  };
  // Stays where the map made it: its index refers to its own entries.
  struct Listing {
    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    bool readable = false;
    std::vector<Entry> entries;
    wincompat::FlatIndex<std::function<std::string_view(std::size_t)>> byFoldedName{
        [this](std::size_t i) { return std::string_view(entries[i].folded); }};
  };
  struct Found {
    std::string path;
    Kind kind = Kind::kMissing;
  };

  std::unordered_map<std::string, Listing> listings;
  // Lexical directory path -> the same directory as named on disk.
  std::unordered_map<std::string, std::optional<std::string>> resolvedDirs;
  std::string cwd;
  // Callers ask whether a path exists and then for its expansion.
  std::string lastPath;
  Found lastFound;

  static std::string Join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out != "/") out += '/';
    out += name;
    return out;
  }

  static Kind KindOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Kind::kMissing;
    return S_ISDIR(st.st_mode) ? Kind::kDirectory : Kind::kFile;
  }

  const Listing& ListingOf(const std::string& dir) {
    auto [it, inserted] = listings.try_emplace(dir);
    if (!inserted) return it->second;
    std::error_code ec;
    std::filesystem::directory_iterator entries(dir, ec);
    if (ec) return it->second;
    it->second.readable = true;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
      if (ec) break;
      std::string name = entries->path().filename().string();
      // The entry's type comes with the listing (is_symlink and
      // is_directory read it without a stat; symlink_status would not).
      // Links are followed: a linked file or folder serves like any other.
      Kind kind = Kind::kFile;
      if (entries->is_symlink(ec) || ec) {
        kind = KindOf(Join(dir, name));
      } else if (entries->is_directory(ec)) {
        kind = Kind::kDirectory;
      }
      std::string folded = wincompat::FoldCase(name);
      it->second.entries.push_back({std::move(name), std::move(folded), kind});
      it->second.byFoldedName.Add(it->second.entries.size() - 1);
    }
    return it->second;
  }

  // An exact name is preferred; among several that differ only in case the
  // smallest wins, so the choice does not depend on directory order.
  Found Lookup(const std::string& dir, std::string_view name) {
    const Listing& listing = ListingOf(dir);
    if (!listing.readable) {
      // A folder we may pass through but not list: exact names only.
      std::string path = Join(dir, name);
      const Kind kind = KindOf(path);
      return {std::move(path), kind};
    }
    const Entry* best = nullptr;
    bool exact = false;
    listing.byFoldedName.ForEach(wincompat::FoldCase(name), [&](std::size_t i) {
      const Entry& candidate = listing.entries[i];
      if (exact) return;
      if (candidate.name == name) {
        best = &candidate;
        exact = true;
      } else if (best == nullptr || candidate.name < best->name) {
        best = &candidate;
      }
    });
    if (best == nullptr) return {};
    if (best->kind == Kind::kMissing) return {};
    return {Join(dir, best->name), best->kind};
  }

  const std::optional<std::string>& ResolveDir(const std::string& dir) {
    if (const auto it = resolvedDirs.find(dir); it != resolvedDirs.end()) return it->second;
    std::optional<std::string> resolved;
    if (dir == "/") {
      resolved = dir;
    } else if (Found found = Find(dir); found.kind == Kind::kDirectory) {
      resolved = std::move(found.path);
    }
    // Nodes of an unordered_map stay put, so the reference outlives rehashes.
    return resolvedDirs.emplace(dir, std::move(resolved)).first->second;
  }

  // `absolute` is lexically expanded: '/'-separated with no '.' or '..'.
  Found Find(const std::string& absolute) {
    const std::size_t slash = absolute.rfind('/');
    if (slash == std::string::npos || absolute == "/") return {absolute, Kind::kDirectory};
    const std::optional<std::string>& dir =
        ResolveDir(slash == 0 ? "/" : absolute.substr(0, slash));
    if (!dir) return {};
    return Lookup(*dir, std::string_view(absolute).substr(slash + 1));
  }

  const Found& FindCoursePath(std::string_view path) {
    if (path != lastPath) {
      lastPath = path;
      lastFound =
          path.empty() || IsDriveLetterPath(path) ? Found{} : Find(LexicalExpand(path, cwd));
    }
    return lastFound;
  }
};

RealFileSystem::RealFileSystem() : impl_(std::make_unique<Impl>()) {
  std::error_code ec;
  impl_->cwd = std::filesystem::current_path(ec).string();
  if (ec || impl_->cwd.empty()) impl_->cwd = "/";
}

RealFileSystem::~RealFileSystem() = default;

bool RealFileSystem::Exists(std::string_view path) {
  return impl_->FindCoursePath(path).kind == Impl::Kind::kFile;
}

EntryKind RealFileSystem::Kind(std::string_view path) {
  switch (impl_->FindCoursePath(path).kind) {
    case Impl::Kind::kFile:
      return EntryKind::kOther;
    case Impl::Kind::kDirectory:
      return EntryKind::kFolder;
    case Impl::Kind::kMissing:
      break;
  }
  return EntryKind::kMissing;
}

std::string RealFileSystem::Expand(std::string_view path) {
  if (path.empty()) return {};
  const Impl::Found& found = impl_->FindCoursePath(path);
  if (found.kind != Impl::Kind::kMissing) return found.path;
  return LexicalExpand(path, impl_->cwd);
}

bool ChangeDirectory(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

EntryKind KindOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return EntryKind::kMissing;
  return S_ISDIR(st.st_mode) ? EntryKind::kFolder : EntryKind::kOther;
}

bool IsDriveLetterPath(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string LexicalExpand(std::string_view path, std::string_view workingDir) {
  if (path.empty()) return {};
  std::string out;
  out.reserve(workingDir.size() + path.size() + 1);
  // Appends the parts of `text` to `out`, which never ends in '/'.
  auto append = [&out](std::string_view text) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
      // A plain scan: find_first_of calls memchr once for each character.
      std::size_t end = pos;
      while (end < text.size() && text[end] != '/' && text[end] != '\\') ++end;
      const std::string_view part = text.substr(pos, end - pos);
      if (part == "..") {
        out.resize(out.empty() ? 0 : out.rfind('/'));
      } else if (!part.empty() && part != ".") {
        out += '/';
        out += part;
      }
      pos = end + 1;
    }
  };
  if (path.front() == '/' || path.front() == '\\') {
    // Absolute: the working directory plays no part.
  } else if (workingDir.starts_with('/') && workingDir.find('\\') == std::string_view::npos &&
             workingDir.find("/.") == std::string_view::npos &&
             workingDir.find("//") == std::string_view::npos) {
    // A working directory as the system gives it needs no taking apart; a
    // course's thousands of paths are all expanded against it.
    out = workingDir.substr(0, workingDir.size() - (workingDir.ends_with('/') ? 1 : 0));
  } else {
    append(workingDir);
  }
  append(path);
  return out.empty() ? "/" : out;
}

}  // namespace corvanta::platform
