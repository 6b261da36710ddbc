#pragma once

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

namespace corvanta::forms {

// The window pictures, drawn for this program and kept in the binary at 1x
// and 2x, so they stay crisp on HiDPI screens.
enum class Picture {
  kPlectrum,             // 32 x 32: window and application icon
  kLessonViolet,         // 16 x 16: lesson with its own video page
  kLessonGrey,           // 16 x 16: lesson that shows the fallback page
  kLessonVioletWatched,  // the same two with the watched mark
  kLessonGreyWatched,
  kLogoBanner,      // 550 x 72, on white
  kLogoBannerDark,  // the same on a transparent ground, in colours that read on dark
  kGlyphOpenBook,   // 16 x 16: "Show Workbook Window"
  kGlyphClosedBook,
  kGlyphDocument,
};

wxBitmapBundle LoadPicture(Picture picture);
wxIconBundle ApplicationIcons();

}  // namespace corvanta::forms
