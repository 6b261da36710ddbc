// The floor the start-up benchmark compares the program with: the least a
// program on the same toolkit and web engine can do.
//
//   floor_program bare
//   floor_program one MAIN_URL
//   floor_program two MAIN_URL WORKBOOK_URL MAIN_PATTERN WORKBOOK_PATTERN LESSONS
//   floor_program loads URL COUNT [SCRIPT_FILE]
//
// "two" also lists LESSONS rows; choosing row n sends the first view to
// MAIN_PATTERN and the hidden one to WORKBOOK_PATTERN, with "%d" replaced
// by n, which is the same navigation the program makes for a lesson.
// "loads" loads URL COUNT times, one load after the other, each page with
// SCRIPT_FILE as a user script when it is given (as the program gives its
// pages the practice script), then prints the milliseconds per load and
// the last page's title, and stays until it is ended.
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/webview.h>
#include <wx/wx.h>

#include <chrono>
#include <cstdio>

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
    } else if (mode == "loads" && argc > 3) {
      Loads(frame, argv[2], wxAtoi(argv[3]), argc > 4 ? argv[4] : wxString());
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

 private:
  void Loads(wxFrame* frame, const wxString& url, int count, const wxString& scriptFile) {
    wxWebView* view = wxWebView::New(frame, wxID_ANY);
    if (!scriptFile.empty()) {
      wxString script;
      wxFFile(scriptFile).ReadAll(&script, wxConvUTF8);
      view->AddUserScript(script, wxWEBVIEW_INJECT_AT_DOCUMENT_END);
    }
    view->Bind(wxEVT_WEBVIEW_LOADED, [=, this](wxWebViewEvent& event) {
      // Only the load asked for last counts: a late event of an earlier
      // one must not start the next load early.
      const wxString asked = loads_ == 0 ? url : url + wxString::Format("?%d", loads_);
      if (event.GetURL() != asked) return;
      // The first load starts the engine; the count begins after it.
      if (loads_++ == 0) {
        start_ = std::chrono::steady_clock::now();
      } else if (loads_ > count) {
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start_;
        std::printf("%.3f ms per load; %s\n", took.count() / count,
                    view->GetCurrentTitle().utf8_string().c_str());
        std::fflush(stdout);
        return;
      }
      view->CallAfter([=, this] { view->LoadURL(url + wxString::Format("?%d", loads_)); });
    });
    view->LoadURL(url);
  }

  int loads_ = 0;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

wxIMPLEMENT_APP(FloorApp);
