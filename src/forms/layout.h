#pragma once

// The two windows' layouts in design pixels: 96 pixels per inch and the
// desktop's normal text size. The windows scale them as a whole
// (ScalePixels).
#include "core/geometry.h"

namespace corvanta::forms {

namespace main_window {
inline constexpr int kClientWidth = 570;
inline constexpr int kClientHeight = 497;
// Children of the window.
inline constexpr Rect kPanel2{0, 0, 570, 77};  // white banner strip
inline constexpr Rect kPanel1{8, 88, 169, 401};
inline constexpr Rect kPanel3{192, 88, 369, 401};
// Child of Panel2: the logo banner at its own size, centred in the strip.
inline constexpr Rect kImage1{10, 2, 550, 72};
// Children of Panel1.
inline constexpr Rect kLabel2{8, 8, 59, 17};
inline constexpr Rect kLstVwLessons{8, 28, 153, 181};
// While the student searches (Ctrl+F): the field above the list, which
// gives up its top for it, and the line under the list that tells how far
// the pages are read and how many lessons match.
inline constexpr Rect kEdtSearch{8, 28, 153, 24};
inline constexpr Rect kLstVwLessonsSearching{8, 55, 153, 154};
inline constexpr Rect kLblSearch{8, 211, 153, 27};
// Where that line is while the student does not search, and has saved
// sections: how many are due today, a link to the practice page.
inline constexpr Rect kLblPlan{8, 213, 153, 22};
inline constexpr Rect kBBtnAbout{24, 240, 121, 25};
inline constexpr Rect kBevel2{32, 267, 105, 7};
inline constexpr Rect kBBtnWebsite{24, 280, 121, 25};
inline constexpr Rect kBBtnOnlineHelp{24, 312, 121, 25};
inline constexpr Rect kBevel1{32, 339, 105, 7};
inline constexpr Rect kBBtnExit{24, 352, 121, 25};
// Children of Panel3.
inline constexpr Rect kWbBrwsrVideo{8, 8, 353, 353};
inline constexpr Rect kBBtnShowWkbk{16, 368, 161, 25};
inline constexpr Rect kBBtnHideWkbk{16, 368, 161, 25};
inline constexpr Rect kBBtnOpenInWord{192, 368, 161, 25};
inline constexpr int kTitleColumnWidth = 148;
}  // namespace main_window

namespace workbook_window {
inline constexpr int kOuterWidth = 442;
inline constexpr int kPanel1Height = 39;
inline constexpr Rect kBBtnHide{8, 8, 153, 25};
}  // namespace workbook_window

// Font sizes in pixels of character height.
inline constexpr int kFormFontPixels = 11;   // "MS Sans Serif", 8 points
inline constexpr int kListFontPixels = 13;   // "Tahoma"
inline constexpr int kLabelFontPixels = 15;  // "Arial", bold italic

}  // namespace corvanta::forms
