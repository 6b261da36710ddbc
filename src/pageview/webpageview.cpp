#include <wx/webview.h>

#include <deque>
#include <functional>
#include <memory>

#include "core/error.h"
#include "core/messages.h"
#include "pageview/engine.h"
#include "pageview/enginepageview.h"

namespace corvanta {
namespace {

// The toolkit's own web view: the desktop's engine as wxWebView wraps it.
class WebPageView final : public EnginePageView {
 public:
  explicit WebPageView(wxWindow* parent) : EnginePageView(parent) {
    if (!wxWebView::IsBackendAvailable(WebEngineBackend())) {
      throw Error(std::string(kNoWebEngineMessage));
    }
  }

 protected:
  wxWindow* CreateEngine(wxWindow* box) override {
    view_ = wxWebView::New(box, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition,
                           box->GetClientSize(), WebEngineBackend(), wxBORDER_NONE);
    if (view_ == nullptr) throw Error(std::string(kPageViewFailedMessage));
    view_->EnableContextMenu(false);
    view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [this](wxWebViewEvent& event) {
      NewWindowRequested(event.GetURL().utf8_string());
    });
    view_->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& event) {
      if (LinkFollowed(event.GetURL().utf8_string())) event.Veto();
    });
    view_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent&) {
      OneAtATime([this] {
        // The engine has no scripts of its own for every page: they run as
        // each page has loaded, before the load is reported.
        for (const std::string& script : PageScripts()) {
          view_->RunScript(wxString::FromUTF8(script));
        }
        // Judged by what the engine shows now, not by the load reported: on
        // a busy machine the two differ.
        EngineFinished(view_->GetCurrentURL().utf8_string(), view_->IsBusy());
      });
    });
    // The engine shows its own error page whatever the program says; one
    // for a page given up is a page settled on in place of the one asked
    // for, and followed by that one again once it has loaded.
    view_->Bind(wxEVT_WEBVIEW_ERROR, [this](wxWebViewEvent& event) {
      // (A load given up for another has no error page.)
      if (event.GetInt() != wxWEBVIEW_NAV_ERR_USER_CANCELLED) {
        OneAtATime([this, url = event.GetURL().utf8_string()] { PageFailed(url); });
      }
    });
    // Told after the fact: the engine's full screen cannot be refused here.
    view_->Bind(wxEVT_WEBVIEW_FULLSCREEN_CHANGED,
                [this](wxWebViewEvent& event) { FullScreenChanged(event.GetInt() != 0); });
    return view_;
  }

  void Load(const std::string& url) override { view_->LoadURL(wxString::FromUTF8(url)); }
  std::string EngineUrl() const override { return view_->GetCurrentURL().utf8_string(); }

  void EngineRunScript(const std::string& script,
                       std::function<void(std::optional<std::string>)> done) override {
    OneAtATime([this, script, done = std::move(done)] {
      // The toolkit gives the value as text; a script that answers with
      // JSON.stringify(...) reads the same on every engine.
      wxString output;
      if (view_->RunScript(wxString::FromUTF8(script), &output)) {
        done(output.utf8_string());
      } else {
        done(std::nullopt);
      }
    });
  }

 private:
  // The toolkit's script call waits for the page's answer, and on some
  // engines (Edge, WebKitGTK) it handles the program's events meanwhile: a
  // timer's question to the page, or the report of a load, can come in the
  // middle of a call. What comes then waits until the call under way has
  // its answer, and everything runs in the order it came.
  void OneAtATime(std::function<void()> work) {
    waiting_.push_back(std::move(work));
    if (working_) return;
    working_ = true;
    const std::shared_ptr<const bool> alive = Alive();
    while (!waiting_.empty()) {
      std::function<void()> next = std::move(waiting_.front());
      waiting_.pop_front();
      try {
        next();
      } catch (...) {
        // Reported where the program reports a handler's error; what waits
        // runs with the next call.
        if (*alive) working_ = false;
        throw;
      }
      if (!*alive) return;  // closed meanwhile: the rest goes with it
    }
    working_ = false;
  }

  wxWebView* view_ = nullptr;
  std::deque<std::function<void()>> waiting_;
  bool working_ = false;
};

}  // namespace

std::unique_ptr<PageView> CreateToolkitPageView(wxWindow* parent) {
  static const bool prepared = [] {
    PrepareWebEngine();
    return true;
  }();
  (void)prepared;
  return std::make_unique<WebPageView>(parent);
}

}  // namespace corvanta
