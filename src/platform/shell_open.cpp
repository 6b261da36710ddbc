/*
 * Sorts the number a Windows shell open request returns into the program's own refusal reasons,
 * without needing a Windows header.
 */
#include "platform/shell_open.h"

namespace corvanta::platform {

OpenResult OpenResultFromShellCode(std::uintptr_t code) {
  using Refusal = OpenResult::Refusal;
  if (code > 32) return {Refusal::kNone};
  switch (code) {
    case 2:  // ERROR_FILE_NOT_FOUND
    case 3:  // ERROR_PATH_NOT_FOUND
      return {Refusal::kNotFound};
    case 5:  // SE_ERR_ACCESSDENIED
      return {Refusal::kAccessDenied};
    case 27:  // SE_ERR_ASSOCINCOMPLETE
    case 31:  // SE_ERR_NOASSOC
      return {Refusal::kNoApplication};
    // Other codes up to 32, 0 among them, end here.
    default:
      return {Refusal::kFailed};
  }
}

}  // namespace corvanta::platform
