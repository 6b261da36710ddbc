// The floor the start-up benchmark compares the program with: the least a
// program on the same toolkit and web engine can do.
//
//   floor_program bare
//   floor_program one MAIN_URL
//   floor_program two MAIN_URL WORKBOOK_URL MAIN_PATTERN WORKBOOK_PATTERN LESSONS
//
// "two" also lists LESSONS rows; choosing row n sends the first view to
// MAIN_PATTERN and the hidden one to WORKBOOK_PATTERN, with "%d" replaced
// by n, which is the same navigation the program makes for a lesson.
#include <wx/listbox.h>
#include <wx/webview.h>
#include <wx/wx.h>

namespace {

wxString Lesson(const wxString& pattern, int n) {
  wxString url = pattern;
  url.Replace("%d", wxString::Format("%d", n));
  return url;
}

class FloorApp final : public wxApp {
 public:
  bool OnInit() override {
    const wxString mode = argc > 1 ? argv[1] : wxString("bare");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Floor", wxDefaultPosition, wxSize(800, 600));
    if (mode == "one" && argc > 2) {
      wxWebView::New(frame, wxID_ANY, argv[2]);
    } else if (mode == "two" && argc > 6) {
      auto* row = new wxBoxSizer(wxHORIZONTAL);
      auto* list = new wxListBox(frame, wxID_ANY);
      const long lessons = wxAtol(argv[6]);
      for (long n = 1; n <= lessons; ++n) list->Append(wxString::Format("Lesson %ld", n));
      wxWebView* main = wxWebView::New(frame, wxID_ANY, argv[2]);
      row->Add(list, 0, wxEXPAND);
      row->Add(main, 1, wxEXPAND);
      frame->SetSizer(row);
      auto* hidden = new wxFrame(frame, wxID_ANY, "Floor workbook");
      wxWebView* workbook = wxWebView::New(hidden, wxID_ANY, argv[3]);
      list->Bind(wxEVT_LISTBOX, [=, this](wxCommandEvent& event) {
        main->LoadURL(Lesson(argv[4], event.GetSelection() + 1));
        workbook->LoadURL(Lesson(argv[5], event.GetSelection() + 1));
      });
      list->SetFocus();
    }
    frame->Show();
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(FloorApp);
