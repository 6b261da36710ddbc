#pragma once

// A file written as it comes (a take while it records): made new, written
// on at its end, and a few bytes written again at a place before (a
// header's sizes, once they are known).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvanta::platform {

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Each returns "" when done, or the system's reason.
  virtual std::string Append(std::string_view bytes) = 0;
  virtual std::string WriteAt(std::uint64_t offset, std::string_view bytes) = 0;
  // To the disk, and closed; nothing is written after.
  virtual std::string Close() = 0;
};

// Makes the file at `path`, which must not be there yet (a take never
// replaces another's file). None, with the reason in `error`, when it
// cannot.
std::unique_ptr<OutputFile> CreateNewFile(const std::string& path, std::string& error);

}  // namespace corvanta::platform
