/*
 * Builds the wording of error messages; neither function shows or throws anything.
 */
#include "core/error.h"

#include <cstdio>

namespace corvanta {

std::string ApplicationErrorText(std::string_view message) {
  std::string text(message);
  // Compared unsigned, so a message ending in a non-ASCII character gets its full stop; "Done!"
  // gets none, as '!' sorts below '.'.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string NavigationErrorMessage(std::string_view engineDescription, std::string_view systemText,
                                   std::uint32_t status) {
  while (!engineDescription.empty() &&
         (static_cast<unsigned char>(engineDescription.back()) <= ' ' ||
          engineDescription.back() == '.')) {
    engineDescription.remove_suffix(1);
  }
  if (!engineDescription.empty()) return std::string(engineDescription);
  if (!systemText.empty()) return std::string(systemText);
  char buffer[32];
  // Padded to eight digits: status 5 gives "OLE error 00000005".
  std::snprintf(buffer, sizeof buffer, "OLE error %.8x", static_cast<unsigned>(status));
  return buffer;
}

}  // namespace corvanta
