// Windows: the shell's own open request, with its default verb.
// windows.h must come first.
#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include "platform/shell_open.h"
#include "platform/wide.h"

namespace corvanta::platform {
namespace {

class WindowsShell final : public DesktopShell {
 public:
  OpenResult Open(const std::string& target) override {
    const HINSTANCE result =
        ShellExecuteW(nullptr, nullptr, Widen(target).c_str(), L"", L"", SW_SHOWDEFAULT);
    return OpenResultFromShellCode(reinterpret_cast<std::uintptr_t>(result));
  }
};

}  // namespace

DesktopShell& TheDesktopShell() {
  static WindowsShell shell;
  return shell;
}

}  // namespace corvanta::platform
