#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvanta::platform {

// A course file read whole, as bytes.
struct FileContents {
  enum class Status {
    kRead,
    // Not a regular file: a folder, a named pipe, a device, a socket. Told
    // apart without blocking and without reading from it.
    kNotAFile,
    // Larger than the caller allows; nothing is kept.
    kTooLarge,
    // A regular file that could not be opened or read (no access, say).
    kUnreadable,
  };
  Status status = Status::kUnreadable;
  std::string bytes = {};
};

// Reads the regular file at `path` (native form), at most `maxBytes` of it:
// a file that is larger, or grows past that while it is read, is kTooLarge.
FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Replaces the file at `path` with `bytes` so that a reader finds either
// the old file or the whole new one, never a part: the bytes go to a
// temporary file in the same folder, reach the disk, and take the name.
// The folder is made when missing. "" when done; otherwise the system's
// reason.
std::string WriteFileAtomically(const std::string& path, const std::string& bytes);

// Renames `from` to `to`, replacing `to`; "" when done, or the reason.
std::string RenameFile(const std::string& from, const std::string& to);
// Removes the file, if there is one.
void RemoveFile(const std::string& path);
// Makes the folder and each missing one above it; "" when it is there, or
// the reason.
std::string MakeFolders(const std::string& folder);

// Where the program keeps what it remembers for the user (its progress
// files): $XDG_STATE_HOME/<appId> (by default ~/.local/state/<appId>) on
// Linux, %LOCALAPPDATA%\<appId> on Windows; "" when neither can be told.
std::string UserStateFolder(const std::string& appId);

// Where the student's own settings are (the keys file):
// $XDG_CONFIG_HOME/<appId> (by default ~/.config/<appId>) on Linux,
// %APPDATA%\<appId> on Windows; "" when neither can be told.
std::string UserConfigFolder(const std::string& appId);

// Where the program keeps what it can make again (the search's index):
// $XDG_CACHE_HOME/<appId> (by default ~/.cache/<appId>) on Linux,
// %LOCALAPPDATA%\<appId>\cache on Windows; "" when neither can be told.
std::string UserCacheFolder(const std::string& appId);

// What tells a file changed without reading it: its size and the time it
// was last written (in the system's own units). A missing or unreadable
// file's is {-1, 0}, and a folder's too.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t time = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// The real path of an existing folder (links resolved), or "" when it
// cannot be had.
std::string RealPath(const std::string& path);

}  // namespace corvanta::platform
