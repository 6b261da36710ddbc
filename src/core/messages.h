#pragma once

#include <string>
#include <string_view>

// The program's own texts, as the user reads them.
namespace corvanta {

inline constexpr std::string_view kApplicationTitle = "Corvanta Courseware";

inline constexpr std::string_view kMissingCatalogueMessage =
    "Unable to find Corvanta Courseware configuration file.  Please re-install Courseware or "
    "contact support.";

inline constexpr std::string_view kMissingDocumentMessage =
    "The Word document could not be found.  The document may have been moved or deleted.";

inline constexpr std::string_view kAboutTitle = "About the Corvanta Courseware";

// "An error occurred trying to open" and the target in double quotes.
inline std::string OpenFailedMessage(std::string_view target) {
  std::string text = "An error occurred trying to open \"";
  text += target;
  text += '"';
  return text;
}

}  // namespace corvanta
