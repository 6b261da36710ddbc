#pragma once

#include <cstdint>
#include <string>

namespace corvanta::platform {

// What the desktop made of a request to open a file or a link.
struct OpenResult {
  enum class Refusal {
    kNone,           // accepted: the application is on its way
    kNotFound,       // no such file
    kAccessDenied,   // the file may not be opened
    kNoApplication,  // nothing is associated with the file's type or the link's scheme
    kFailed,         // the application could not be started, or any other refusal
  };
  Refusal refusal = Refusal::kNone;

  bool accepted() const { return refusal == Refusal::kNone; }
  bool operator==(const OpenResult&) const = default;
};

// The Windows shell's result code for an open request: above 32 it accepted,
// at or below it names the reason it refused.
OpenResult OpenResultFromShellCode(std::uintptr_t code);

// Hands a local file (absolute path) or a link (scheme:...) to the desktop,
// which opens it with the application it associates with the file's type or
// the link's scheme. Returns at once; the opened application is not waited
// for. The target never passes through a shell or a command line built as
// text.
class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  virtual OpenResult Open(const std::string& target) = 0;
};

// The desktop the program runs on.
DesktopShell& TheDesktopShell();

}  // namespace corvanta::platform
