#include <wx/webview.h>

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
    view_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent&) {
      // The engine has no scripts of its own for every page: they run as
      // each page has loaded, before the load is reported.
      for (const std::string& script : PageScripts()) view_->RunScript(wxString::FromUTF8(script));
      // Judged by what the engine shows now, not by the load reported: on
      // a busy machine the two differ.
      EngineFinished(view_->GetCurrentURL().utf8_string(), view_->IsBusy());
    });
    // The engine shows its own error page whatever the program says; one
    // for a page given up is a page settled on in place of the one asked
    // for, and followed by that one again once it has loaded.
    view_->Bind(wxEVT_WEBVIEW_ERROR, [this](wxWebViewEvent& event) {
      // (A load given up for another has no error page.)
      if (event.GetInt() != wxWEBVIEW_NAV_ERR_USER_CANCELLED) {
        PageFailed(event.GetURL().utf8_string());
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
    // The toolkit gives the value as text; a script that answers with
    // JSON.stringify(...) reads the same on every engine.
    wxString output;
    if (view_->RunScript(wxString::FromUTF8(script), &output)) {
      done(output.utf8_string());
    } else {
      done(std::nullopt);
    }
  }

 private:
  wxWebView* view_ = nullptr;
};

}  // namespace

// Windows' engines draw video their own way.
VideoPath PageVideoPath() { return VideoPath::kEngine; }

void CheckWebEngine() {
  if (!wxWebView::IsBackendAvailable(WebEngineBackend())) {
    throw Error(std::string(kNoWebEngineMessage));
  }
}

std::unique_ptr<PageView> CreateWebPageView(wxWindow* parent, ScriptDelivery) {
  static const bool prepared = [] {
    PrepareWebEngine();
    return true;
  }();
  (void)prepared;
  return std::make_unique<WebPageView>(parent);
}

}  // namespace corvanta
