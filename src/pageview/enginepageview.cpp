#include "pageview/enginepageview.h"

#include <wx/app.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <algorithm>
#include <vector>

#include "core/error.h"
#include "core/file_url.h"
#include "core/messages.h"

namespace corvanta {

// Starts the waiting engines one idle moment at a time, oldest view first.
class EngineStarter {
 public:
  static EngineStarter& Get() {
    static EngineStarter starter;
    return starter;
  }

  void Add(EnginePageView* view) {
    waiting_.push_back(view);
    if (firstStarted_) StartSoon();
  }

  void Remove(EnginePageView* view) { std::erase(waiting_, view); }

  void StartSoon() {
    if (scheduled_ || waiting_.empty()) return;
    scheduled_ = true;
    wxTheApp->CallAfter([this] {
      scheduled_ = false;
      StartNext();
      StartSoon();
    });
  }

 private:
  void StartNext() {
    if (waiting_.empty()) return;
    EnginePageView* view = waiting_.front();
    waiting_.erase(waiting_.begin());
    firstStarted_ = true;
    view->StartEngine();
  }

  std::vector<EnginePageView*> waiting_;
  bool scheduled_ = false;
  bool firstStarted_ = false;
};

namespace {

// How long a view waits for StartPageViews before its engine starts anyway
// (a window that is never seen, a program started minimised).
constexpr int kLatestStartMs = 1000;

// The white box that holds the engine's view. It is the view's place in
// the keyboard order: the focus goes into the page once the page is there,
// and rests on the empty box until then.
class EngineBox final : public wxPanel {
 public:
  explicit EngineBox(wxWindow* parent)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                wxBORDER_NONE | wxTAB_TRAVERSAL),
        latest_(this) {
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      event.Skip();
      if (engine != nullptr) engine->SetSize(GetClientSize());
    });
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { EngineStarter::Get().StartSoon(); });
    latest_.StartOnce(kLatestStartMs);
  }

  wxWindow* engine = nullptr;

 private:
  wxTimer latest_;
};

}  // namespace

EnginePageView::EnginePageView(wxWindow* parent) : box_(new EngineBox(parent)) {
  EngineStarter::Get().Add(this);
}

EnginePageView::~EnginePageView() { EngineStarter::Get().Remove(this); }

void StartPageViews() { EngineStarter::Get().StartSoon(); }

void EnginePageView::StartEngine() {
  auto* box = static_cast<EngineBox*>(box_);
  const bool hadFocus = wxWindow::FindFocus() == box;
  box->engine = CreateEngine(box);
  box->engine->SetSize(box->GetClientSize());
  if (hadFocus) box->engine->SetFocus();
  started_ = true;
  if (!requested_.empty()) Load(requested_);
}

void EnginePageView::Navigate(const std::string& absolutePath) {
  std::string url = FileUrlFromPath(absolutePath);
  if (url.empty()) {
    throw Error(NavigationErrorMessage("", kNotAnAbsolutePathMessage, 0x80070057));
  }
  requested_ = std::move(url);
  PageRequested();
  if (started_) Load(requested_);
}

std::string EnginePageView::CurrentUrl() const { return started_ ? EngineUrl() : std::string(); }

wxWindow* EnginePageView::Window() { return box_; }

}  // namespace corvanta
