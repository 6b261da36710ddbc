// Tells a window that the user's logon ends, as Windows tells every
// program's windows: endsession.exe TITLE. First the question
// (WM_QUERYENDSESSION), whose answer it prints, then the end itself
// (WM_ENDSESSION). Returns 0 when the window agreed, 1 when it refused, 2
// when there is no such window.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fwprintf(stderr, L"usage: endsession TITLE\n");
    return 2;
  }
  const HWND window = FindWindowW(NULL, argv[1]);
  if (window == NULL) {
    fwprintf(stderr, L"no window %ls\n", argv[1]);
    return 2;
  }
  DWORD_PTR agreed = 0;
  SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 20000,
                      &agreed);
  wprintf(L"%ls\n", agreed ? L"agreed" : L"refused");
  fflush(stdout);
  if (!agreed) return 1;
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 20000,
                      &ignored);
  return 0;
}
