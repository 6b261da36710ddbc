#include <wx/webview.h>

#include "core/error.h"
#include "core/file_url.h"
#include "pageview/pageview.h"
#include "unitmiscfuncs.h"

namespace corvanta {
namespace {

class WebPageView final : public PageView {
 public:
  explicit WebPageView(wxWindow* parent) {
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) {
      throw Error("No web engine is available to show the course pages");
    }
    view_ = wxWebView::New(parent, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition,
                           wxDefaultSize, wxWebViewBackendDefault, wxBORDER_NONE);
    if (view_ == nullptr) throw Error("The page view could not be created");
    view_->EnableContextMenu(false);
    // A page that asks for a new window (target=_blank, window.open) gets
    // the user's browser, as a new browser window would have opened before.
    view_->Bind(wxEVT_WEBVIEW_NEWWINDOW,
                [](wxWebViewEvent& event) { OpenWebPage(event.GetURL().utf8_string()); });
  }

  void Navigate(const std::string& absolutePath) override {
    if (absolutePath.empty() || absolutePath.front() != '/') {
      throw Error(NavigationErrorMessage("", "The address is not an absolute path", 0x80070057));
    }
    requested_ = FileUrlFromPath(absolutePath);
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
  return std::make_unique<WebPageView>(parent);
}

}  // namespace corvanta
