/*
 * Converts text between UTF-8 and UTF-16 with two system calls each way: the first measures, the
 * second fills a string of that size.
 */
#pragma once

// Windows only: the program's UTF-8 texts and the system's UTF-16 ones.
#include <windows.h>

#include <string>
#include <string_view>

namespace corvanta::platform {

inline std::wstring Widen(std::string_view utf8) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  // Empty input or a failed measurement gives 0, so the second call is skipped and the result is
  // empty.
  std::wstring out(n > 0 ? n : 0, L'\0');
  if (n > 0) {
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  }
  return out;
}

inline std::string Narrow(std::wstring_view wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
  }
  return out;
}

}  // namespace corvanta::platform
