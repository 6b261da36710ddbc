// Starts a program with a given show command, as a shortcut or another
// program can: launcher.exe SHOW PROGRAM [ARGUMENTS]. Waits for it and
// returns its exit code. (Wine's start.exe hands 2 for /min, never 7.)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    fwprintf(stderr, L"usage: launcher SHOW PROGRAM [ARGUMENTS]\n");
    return 2;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(_wtoi(argv[1]));
  /* The program's own command line, as it was given. */
  wchar_t* line = std::wcsstr(GetCommandLineW(), argv[2]);
  if (line > GetCommandLineW() && line[-1] == L'"') --line;
  PROCESS_INFORMATION process;
  if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    fwprintf(stderr, L"cannot start %ls: %lu\n", argv[2], GetLastError());
    return 3;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}
