// Windows: the shell's own open request.
#include <shellapi.h>
#include <windows.h>

#include "platform/shell_open.h"

namespace corvanta::platform {
namespace {

std::wstring Widen(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
  return out;
}

class WindowsShell final : public DesktopShell {
 public:
  std::uint32_t Open(const std::string& target) override {
    const HINSTANCE result =
        ShellExecuteW(nullptr, nullptr, Widen(target).c_str(), L"", L"", SW_SHOWDEFAULT);
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result));
  }
};

}  // namespace

DesktopShell& TheDesktopShell() {
  static WindowsShell shell;
  return shell;
}

}  // namespace corvanta::platform
