/*
 * Derives the takes' folder from the database's name, and finds, checks or deletes one take's file
 * in it. StateOf and RemoveTakeFile both get their path from TakePath. A name it refuses reaches
 * them as an empty path, and they return before touching a file.
 */
#include "takes/folder.h"

#include "platform/files.h"
#include "takes/names.h"
#include "takes/wav.h"

namespace corvanta::takes {

std::string TakesFolderFor(const std::string& databaseFile) {
  std::string stem = databaseFile;
  // ".sqlite" has 7 characters: "course-1.sqlite" gives "course-1-takes". A name without that
  // ending is kept whole.
  if (stem.ends_with(".sqlite")) stem.resize(stem.size() - 7);
  return stem + "-takes";
}

std::string TakePath(const std::string& folder, const Take& take) {
  if (!IsTakeFileName(take.file) || folder.empty()) return "";
  const char last = folder.back();
  return folder + (last == '/' || last == '\\' ? "" : "/") + take.file;
}

FileState StateOf(const std::string& folder, const Take& take) {
  const std::string path = TakePath(folder, take);
  if (path.empty()) return FileState::kMissing;
  const platform::FileStamp stamp = platform::StampOf(path);
  if (stamp.size < 0) return FileState::kMissing;
  // Compared before the file is opened, so a changed length is told without reading it.
  if (stamp.size != take.bytes) return FileState::kDamaged;
  const platform::FileContents head = platform::ReadRegularFile(path, 1 << 16);
  // (A header is read whole from a small file only; a long take's is
  // looked at by its first bytes.)
  if (head.status == platform::FileContents::Status::kRead) {
    return ReadWav(head.bytes).sound ? FileState::kThere : FileState::kDamaged;
  }
  if (head.status != platform::FileContents::Status::kTooLarge) return FileState::kDamaged;
  return FileState::kThere;
}

std::string RemoveTakeFile(const std::string& folder, const Take& take) {
  const std::string path = TakePath(folder, take);
  if (path.empty()) return "";
  platform::RemoveFile(path);
  // The stamp taken afterwards decides the result, not the removal call itself.
  return platform::StampOf(path).size < 0 ? "" : "cannot remove " + path;
}

}  // namespace corvanta::takes
