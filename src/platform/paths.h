#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvanta::platform {

// Course paths are written the Windows way ('\' or '/', relative to the
// working directory, '.' and '..' parts) and their letter case need not match
// the files on disk. This is the one place that turns them into real paths.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True for an existing entry that is not a directory; "" never exists.
  virtual bool Exists(std::string_view path) = 0;

  // Absolute, with '.' and '..' resolved, in native form; "" stays "".
  // Existence is not required; an entry that does exist is named as it is
  // on disk.
  virtual std::string Expand(std::string_view path) = 0;
};

// Purely lexical, against `workingDir` and never the process's: '\' and '/'
// both separate, doubled separators collapse, '..' stops at the root. No
// file system access.
std::string LexicalExpand(std::string_view path, std::string_view workingDir);

// A path starting with a drive letter ("C:\...") names nothing where there
// are no drives.
bool IsDriveLetterPath(std::string_view path);

// The real file system, relative to the process's current working
// directory. Directory listings read for letter-case matching are kept for
// the object's lifetime, so make one per batch of lookups (for instance one
// catalogue load) rather than one for the program.
// What a path names, following links; letter case must match.
enum class EntryKind { kMissing, kFolder, kOther };

class RealFileSystem final : public FileSystem {
 public:
  RealFileSystem();
  ~RealFileSystem() override;
  bool Exists(std::string_view path) override;
  std::string Expand(std::string_view path) override;
  // What a course path names, found as Exists finds it: letter case aside.
  EntryKind Kind(std::string_view path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

EntryKind KindOf(const std::string& path);

// A course held in memory, for the tests and the fuzz targets: its files
// named by course paths under a working directory that exists nowhere, and
// found as the real file system finds them (either separator, letter case
// aside, folders never).
class MemoryFileSystem final : public FileSystem {
 public:
  MemoryFileSystem(std::string workingDir, const std::vector<std::string>& files);
  bool Exists(std::string_view path) override;
  std::string Expand(std::string_view path) override;

 private:
  const std::string* Find(std::string_view path) const;
  std::string workingDir_;
  std::unordered_map<std::string, std::string> files_;  // folded path to the path as named
};

// Makes `folder` (UTF-8) the process's working directory; false when it
// cannot.
bool ChangeDirectory(const std::string& folder);

// The program's arguments, without its name, as UTF-8 (on Windows from the
// wide command line, so that any name of a course folder comes through).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// One-off forms of the above, for callers that look up a single path.
bool PathExists(std::string_view path);
std::string ExpandPath(std::string_view path);

}  // namespace corvanta::platform
