#pragma once

#include <cstdint>
#include <string>

namespace corvanta::platform {

// Above this, the desktop accepted an open request; at or below, it refused.
inline constexpr std::uint32_t kShellOkThreshold = 32;

// Refusal codes, as the Windows shell numbers them.
inline constexpr std::uint32_t kShellFileNotFound = 2;
inline constexpr std::uint32_t kShellAccessDenied = 5;
inline constexpr std::uint32_t kShellNoAssociation = 31;
inline constexpr std::uint32_t kShellAccepted = 42;

inline bool ShellAccepted(std::uint32_t result) { return result > kShellOkThreshold; }

// Hands a local file (absolute path) or a link (scheme:...) to the desktop,
// which opens it with the application it associates with the file's type or
// the link's scheme. Returns at once; the opened application is not waited
// for. The target never passes through a shell or a command line built as
// text.
class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  virtual std::uint32_t Open(const std::string& target) = 0;
};

DesktopShell& TheDesktopShell();

}  // namespace corvanta::platform
