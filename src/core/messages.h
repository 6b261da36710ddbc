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

// The About box's five lines, joined by a line feed then a carriage return
// (that order, as the program has always written them).
inline constexpr std::string_view kAboutText =
    "Corvanta Courseware Version 1.0\n\r"
    "\n\r"
    "Copyright \xC2\xA9 Corvanta Courseware. All rights reserved.\n\r"
    "Application, video clips, workbook and documentation\n\r"
    "may not be copied or shared without permission.";

// A text as a box shows it: a line feed followed by a carriage return is one
// line break, not two.
std::string DisplayText(std::string_view text);

// The course website's links: the site's address followed by a fixed path
// and query.
inline constexpr std::string_view kWebsitePath = "/?r=cw100";
inline constexpr std::string_view kOnlineHelpPath = "/help/?r=cw100";
std::string CourseLink(std::string_view site, std::string_view pathAndQuery);

}  // namespace corvanta
