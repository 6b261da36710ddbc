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

// Starts the waiting engines one at a time, oldest view first. After a
// start the next one waits until the started view's page has loaded: the
// views share one engine, and the first is the page the student waits for.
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

  void Remove(EnginePageView* view) {
    std::erase(waiting_, view);
    Loaded(view);
  }

  void Loaded(EnginePageView* view) {
    if (view != awaited_) return;
    awaited_ = nullptr;
    StartSoon();
  }

  // A view has waited long enough: it starts whether or not the view
  // before it has its page.
  void StartNow() {
    awaited_ = nullptr;
    StartSoon();
  }

  // Told once when the engine cannot start.
  std::function<void(std::exception_ptr)> failed_;

  void StartSoon() {
    if (scheduled_ || broken_ || waiting_.empty() || awaited_ != nullptr) return;
    scheduled_ = true;
    wxTheApp->CallAfter([this] {
      scheduled_ = false;
      StartNext();
      StartSoon();
    });
  }

 private:
  void StartNext() {
    if (waiting_.empty() || awaited_ != nullptr) return;
    EnginePageView* view = waiting_.front();
    waiting_.erase(waiting_.begin());
    firstStarted_ = true;
    try {
      view->StartEngine();
    } catch (...) {
      if (!failed_) throw;
      // One engine serves every view: when it cannot start for one, it
      // cannot for the others, and the student hears of it once.
      broken_ = true;
      waiting_.clear();
      failed_(std::current_exception());
      return;
    }
    if (!view->RequestedUrl().empty() && !view->RequestedPageLoaded()) awaited_ = view;
  }

  std::vector<EnginePageView*> waiting_;
  EnginePageView* awaited_ = nullptr;  // started; its page has not loaded yet
  bool scheduled_ = false;
  bool firstStarted_ = false;
  bool broken_ = false;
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
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { EngineStarter::Get().StartNow(); });
    latest_.StartOnce(kLatestStartMs);
  }

  wxWindow* engine = nullptr;

 private:
  wxTimer latest_;
};

}  // namespace

EnginePageView::EnginePageView(wxWindow* parent) : box_(new EngineBox(parent)) {
  EngineStarter::Get().Add(this);
  OnLoaded([this](const std::string&) {
    if (RequestedPageLoaded()) EngineStarter::Get().Loaded(this);
  });
}

EnginePageView::~EnginePageView() {
  *alive_ = false;
  EngineStarter::Get().Remove(this);
}

PageViewFactory WebPageViews(ScriptDelivery scripts) {
  return [scripts](wxWindow* parent) { return CreateWebPageView(parent, scripts); };
}

void StartPageViews() { EngineStarter::Get().StartSoon(); }

void OnEngineFailure(std::function<void(std::exception_ptr)> failed) {
  EngineStarter::Get().failed_ = std::move(failed);
}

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
  PageRequested(requested_);
  if (started_) Load(requested_);
}

void EnginePageView::EngineFinished(const std::string& shown, bool loading) {
  if (!PageLoaded(shown, loading)) return;
  // Not from inside the engine's own report of the load; and only while it
  // is still the page asked for.
  wxTheApp->CallAfter([this, alive = alive_, wanted = requested_] {
    if (*alive && started_ && wanted == requested_) Load(requested_);
  });
}

void EnginePageView::EngineLost() {
  wxTheApp->CallAfter([this, alive = alive_] {
    if (!*alive || !started_ || requested_.empty()) return;
    PageRequested(requested_);
    Load(requested_);
  });
}

std::string EnginePageView::CurrentUrl() const { return started_ ? EngineUrl() : std::string(); }

wxWindow* EnginePageView::Window() { return box_; }

void EnginePageView::RunScript(const std::string& script,
                               std::function<void(std::optional<std::string>)> done) {
  if (!started_) {
    done(std::nullopt);
    return;
  }
  EngineRunScript(script, std::move(done));
}

}  // namespace corvanta
