#pragma once

// The course's fixed files, as the program names them: relative to the
// course folder (the working directory), written as the course's authors
// on Windows wrote them. The catalogue names everything else.
#include <string_view>

namespace corvanta {

// The catalogue of lessons.
inline constexpr std::string_view kCataloguePath = ".\\data\\lessons.ini";
// The main window's page before a lesson is chosen.
inline constexpr std::string_view kWelcomePage = "./data/welcome.htm";
// The workbook window's page before a lesson is chosen.
inline constexpr std::string_view kWorkbookWelcomePage = ".\\workbook\\welcome.htm";
// Shown for a lesson whose video page is missing (and the grey icon's
// test: a lesson naming exactly this text gets it too).
inline constexpr std::string_view kFallbackVideoPage = ".\\data\\buy.htm";
// Shown for a lesson whose workbook page is missing.
inline constexpr std::string_view kFallbackWorkbookPage = ".\\workbook\\nopage.htm";

}  // namespace corvanta
