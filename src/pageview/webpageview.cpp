#include <wx/webview.h>

#include "core/error.h"
#include "core/file_url.h"
#include "core/messages.h"
#include "pageview/engine.h"
#include "pageview/pageview.h"

namespace corvanta {
namespace {

class WebPageView final : public PageView {
 public:
  explicit WebPageView(wxWindow* parent) {
    if (!wxWebView::IsBackendAvailable(WebEngineBackend())) {
      throw Error(std::string(kNoWebEngineMessage));
    }
    view_ = wxWebView::New(parent, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition,
                           wxDefaultSize, WebEngineBackend(), wxBORDER_NONE);
    if (view_ == nullptr) throw Error(std::string(kPageViewFailedMessage));
    view_->EnableContextMenu(false);
    view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [this](wxWebViewEvent& event) {
      NewWindowRequested(event.GetURL().utf8_string());
    });
    view_->Bind(wxEVT_WEBVIEW_FULLSCREEN_CHANGED,
                [this](wxWebViewEvent& event) { FullScreenChanged(event.GetInt() != 0); });
  }

  void Navigate(const std::string& absolutePath) override {
    std::string url = FileUrlFromPath(absolutePath);
    if (url.empty()) {
      throw Error(NavigationErrorMessage("", kNotAnAbsolutePathMessage, 0x80070057));
    }
    requested_ = std::move(url);
    view_->LoadURL(wxString::FromUTF8(requested_));
  }

  std::string RequestedUrl() const override { return requested_; }
  std::string CurrentUrl() const override { return view_->GetCurrentURL().utf8_string(); }
  wxWindow* Window() override { return view_; }

 private:
  wxWebView* view_ = nullptr;
  std::string requested_;
};

}  // namespace

std::unique_ptr<PageView> CreateWebPageView(wxWindow* parent) {
  static const bool prepared = [] {
    PrepareWebEngine();
    return true;
  }();
  (void)prepared;
  return std::make_unique<WebPageView>(parent);
}

}  // namespace corvanta
