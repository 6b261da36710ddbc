#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/files.h"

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

// What a path names, following links; letter case must match.
enum class EntryKind { kMissing, kFolder, kOther };

// A course's files as the course checker reads them: the course paths'
// rules, and, by absolute path as on disk, what a path names and its bytes.
// Those four may be asked from several threads at once.
class CourseFiles : public FileSystem {
 public:
  // The course folder: what relative course paths are taken against.
  virtual std::string Folder() = 0;
  virtual EntryKind KindOf(const std::string& path) = 0;
  // The regular file, at most `maxBytes` of it (as ReadRegularFile).
  virtual FileContents Read(const std::string& path, std::size_t maxBytes) = 0;
  // Up to `count` bytes from `offset` (fewer at the file's end), without
  // reading the rest: a video's header, wherever it stands.
  virtual std::string ReadPart(const std::string& path, std::uint64_t offset,
                               std::size_t count) = 0;
  virtual std::uint64_t SizeOf(const std::string& path) = 0;
};

// The real file system, relative to the process's current working
// directory. Directory listings read for letter-case matching are kept for
// the object's lifetime, so make one per batch of lookups (for instance one
// catalogue load) rather than one for the program.
class RealFileSystem final : public CourseFiles {
 public:
  RealFileSystem();
  ~RealFileSystem() override;
  bool Exists(std::string_view path) override;
  std::string Expand(std::string_view path) override;
  // What a course path names, found as Exists finds it: letter case aside.
  EntryKind Kind(std::string_view path);

  std::string Folder() override;
  EntryKind KindOf(const std::string& path) override;
  FileContents Read(const std::string& path, std::size_t maxBytes) override;
  std::string ReadPart(const std::string& path, std::uint64_t offset, std::size_t count) override;
  std::uint64_t SizeOf(const std::string& path) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

EntryKind KindOf(const std::string& path);

// A course held in memory, for the tests and the fuzz targets: its files
// named by course paths under a working directory that exists nowhere, and
// found as the real file system finds them (either separator, letter case
// aside, folders never); the folders are those the files stand in.
class MemoryFileSystem final : public CourseFiles {
 public:
  // Files with no bytes.
  MemoryFileSystem(std::string workingDir, const std::vector<std::string>& files);
  // Files and their bytes.
  static MemoryFileSystem WithBytes(std::string workingDir,
                                    const std::map<std::string, std::string>& files);
  bool Exists(std::string_view path) override;
  std::string Expand(std::string_view path) override;

  std::string Folder() override { return workingDir_; }
  EntryKind KindOf(const std::string& path) override;
  FileContents Read(const std::string& path, std::size_t maxBytes) override;
  std::string ReadPart(const std::string& path, std::uint64_t offset, std::size_t count) override;
  std::uint64_t SizeOf(const std::string& path) override;

 private:
  void Add(const std::string& file, std::string bytes);
  const std::string* Find(std::string_view path) const;
  std::string workingDir_;
  std::unordered_map<std::string, std::string> files_;     // folded path to the path as named
  std::map<std::string, std::string, std::less<>> bytes_;  // absolute path to its bytes
  std::set<std::string, std::less<>> folders_;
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
