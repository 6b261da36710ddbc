#pragma once

#include <cstddef>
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
  std::string bytes;
};

// Reads the regular file at `path` (native form), at most `maxBytes` of it:
// a file that is larger, or grows past that while it is read, is kTooLarge.
FileContents ReadRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace corvanta::platform
