/*
 * Turns the PNG files held in the binary into wxWidgets bitmaps and icons. A picture's base name
 * gets ".png" or "@2x.png" added, and the result is looked up in the embedded table and decoded.
 */
#include "forms/pictures.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <cstring>
#include <string>

#include "forms/pictures_data.h"

namespace corvanta::forms {
namespace {

const char* FileName(Picture picture) {
  switch (picture) {
    case Picture::kPlectrum:
      return "plectrum";
    case Picture::kLessonViolet:
      return "lesson-violet";
    case Picture::kLessonGrey:
      return "lesson-grey";
    case Picture::kLessonVioletWatched:
      return "lesson-violet-watched";
    case Picture::kLessonGreyWatched:
      return "lesson-grey-watched";
    case Picture::kLogoBanner:
      return "logo-banner";
    case Picture::kLogoBannerDark:
      return "logo-banner-dark";
    case Picture::kGlyphOpenBook:
      return "glyph-open-book";
    case Picture::kGlyphClosedBook:
      return "glyph-closed-book";
    case Picture::kGlyphDocument:
      return "glyph-document";
  }
  return "";
}

// Finds the file by its exact name, one entry after another; a name the table lacks gives an
// invalid bitmap. The PNG handler is added only if none is registered yet, and wxImage then owns
// it.
wxBitmap Decode(const std::string& fileName) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  for (std::size_t i = 0; i < kEmbeddedPictureCount; ++i) {
    if (fileName == kEmbeddedPictures[i].name) {
      wxMemoryInputStream in(kEmbeddedPictures[i].data, kEmbeddedPictures[i].size);
      return wxBitmap(wxImage(in, wxBITMAP_TYPE_PNG));
    }
  }
  return wxBitmap();
}

}  // namespace

wxBitmapBundle LoadPicture(Picture picture) {
  const std::string name = FileName(picture);
  wxVector<wxBitmap> bitmaps;
  // Both sizes go into one bundle, which picks by the size asked for: 16 x 16 and 32 x 32 for a
  // lesson's icon.
  bitmaps.push_back(Decode(name + ".png"));
  bitmaps.push_back(Decode(name + "@2x.png"));
  return wxBitmapBundle::FromBitmaps(bitmaps);
}

wxIconBundle ApplicationIcons() {
  const wxBitmapBundle bundle = LoadPicture(Picture::kPlectrum);
  wxIconBundle icons;
  for (const int size : {16, 32, 48, 64}) {
    wxIcon icon;
    // A size the bundle lacks is scaled: from 32 and 64 pixels, 16 and 48 are made.
    icon.CopyFromBitmap(bundle.GetBitmap(wxSize(size, size)));
    icons.AddIcon(icon);
  }
  return icons;
}

}  // namespace corvanta::forms
