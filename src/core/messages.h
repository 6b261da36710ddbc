#pragma once

#include <string>
#include <string_view>

// Every fixed text of the program, as the user reads it: window captions,
// labels, buttons and messages.
namespace corvanta {

inline constexpr std::string_view kApplicationTitle = "Corvanta Courseware";

// The main window.
inline constexpr std::string_view kLessonsLabel = "Lessons";
inline constexpr std::string_view kTitleColumn = "Title";
inline constexpr std::string_view kVideoSourceColumn = "Video Source";
inline constexpr std::string_view kHtmlSourceColumn = "HTML Source";
inline constexpr std::string_view kWordSourceColumn = "Word Source";
inline constexpr std::string_view kAboutButton = "About";
inline constexpr std::string_view kWebsiteButton = "Visit Website";
inline constexpr std::string_view kOnlineHelpButton = "Online Help";
inline constexpr std::string_view kExitButton = "Exit";
inline constexpr std::string_view kShowWorkbookButton = "Show Workbook Window";
inline constexpr std::string_view kHideWorkbookButton = "Hide Workbook Window";
inline constexpr std::string_view kOpenInWordButton = "Open Workbook In Word";

inline constexpr std::string_view kBannerName = "Corvanta Courseware logo";
// The search field over the lesson list (Ctrl+F): its grey text while empty
// and its name for screen readers.
inline constexpr std::string_view kSearchFieldName = "Search lessons, pages, chapters, notes";

// `caption` as a button or label shows it with `key` as its access key (the
// underlined letter): the first letter that matches `key` in either case.
// Screen readers still read `caption` as it stands.
std::string WithAccessKey(std::string_view caption, char key);

// The workbook window.
inline constexpr std::string_view kWorkbookCaption = "Workbook";

// The boxes.
inline constexpr std::string_view kErrorCaption = "Error";
inline constexpr std::string_view kStartupErrorCaption = "Application Error";
inline constexpr std::string_view kOkButton = "OK";
inline constexpr std::string_view kAboutTitle = "About the Corvanta Courseware";

inline constexpr std::string_view kMissingCatalogueMessage =
    "Unable to find Corvanta Courseware configuration file.  Please re-install Courseware or "
    "contact support.";

inline constexpr std::string_view kMissingDocumentMessage =
    "The Word document could not be found.  The document may have been moved or deleted.";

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

// What a screen reader hears of a watched lesson's row, after its title.
inline constexpr std::string_view kWatchedDescription = "watched";

// What the page view reports when it cannot work at all.
inline constexpr std::string_view kNoWebEngineMessage =
    "No web engine is available to show the course pages";
inline constexpr std::string_view kPageViewFailedMessage = "The page view could not be created";
inline constexpr std::string_view kNotAnAbsolutePathMessage = "The address is not an absolute path";
inline constexpr std::string_view kUnknownErrorMessage = "Unknown error";

// The command line.
inline constexpr std::string_view kUsageText =
    "Usage: corvanta-courseware [OPTIONS] [COURSE]\n"
    "\n"
    "Shows the lessons of a Corvanta guitar course: each lesson's video page, its\n"
    "workbook page in a second window, and its workbook document in your word\n"
    "processor.\n"
    "\n"
    "COURSE is the course folder (the one that holds data/ and workbook/), or the\n"
    "course's data/lessons.ini. Without it, the course in the current folder opens.\n"
    "\n"
    "Options:\n"
    "  --ask          with no COURSE, and no course in the current folder, ask for\n"
    "                 the course folder\n"
    "  --no-progress  remember nothing of this session: no lesson's place, mark or\n"
    "                 practice settings is read or written (a shared computer)\n"
    "  --notes        print the notes you keep at moments of the course's videos,\n"
    "                 lesson by lesson, as Markdown, and exit\n"
    "  --log          print how long you practised each lesson, the last 7 days and\n"
    "                 the top speed of each passage you looped, and exit; with\n"
    "                 --json, as JSON for tools\n"
    "  --plan         print the saved sections to practise today, the most overdue\n"
    "                 first, each with its last top speed and the speed to aim at,\n"
    "                 and exit; with --json, as JSON for tools\n"
    "  --keys         print the keys in force: those of your keys file\n"
    "                 (keys.conf in the settings folder), then the program's own, and\n"
    "                 exit\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n";

inline std::string CourseMissingMessage(std::string_view course) {
  return "The course folder \"" + std::string(course) + "\" does not exist.";
}
inline std::string NotACourseMessage(std::string_view course) {
  return "\"" + std::string(course) +
         "\" is neither a course folder nor a course's data/lessons.ini file.";
}

inline constexpr std::string_view kNoDesktopMessage =
    "there is no desktop to show the course on (DISPLAY and WAYLAND_DISPLAY name none)";

// The folder chooser of --ask.
inline constexpr std::string_view kChooseCourseTitle = "Choose the folder of your guitar course";
inline constexpr std::string_view kFolderHoldsNoCourseMessage =
    "This folder holds no course: it has no data/lessons.ini. Choose the folder that holds "
    "the course's data and workbook folders.";

// A text as a box shows it: a line feed followed by a carriage return is one
// line break, not two.
std::string DisplayText(std::string_view text);

// The course website's links: the site's address followed by a fixed path
// and query.
inline constexpr std::string_view kWebsitePath = "/?r=cw100";
inline constexpr std::string_view kOnlineHelpPath = "/help/?r=cw100";

std::string CourseLink(std::string_view site, std::string_view pathAndQuery);

}  // namespace corvanta
