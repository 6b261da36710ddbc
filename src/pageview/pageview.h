#pragma once

#include <functional>
#include <memory>
#include <string>

class wxWindow;

namespace corvanta {

// A view that shows one HTML page inside a window. The program only tells it
// which page to show.
class PageView {
 public:
  virtual ~PageView() = default;

  // Shows the page at an absolute path. Nothing is tested for existence: a
  // missing page is the view's to show. Throws Error when the engine refuses
  // the request itself.
  virtual void Navigate(const std::string& absolutePath) = 0;

  // The address last asked for, as a URL ("" before the first request).
  virtual std::string RequestedUrl() const = 0;

  // The address the engine is showing now ("" when it cannot tell).
  virtual std::string CurrentUrl() const = 0;

  virtual wxWindow* Window() = 0;
};

using PageViewFactory = std::function<std::unique_ptr<PageView>(wxWindow* parent)>;

// The desktop's web engine (WebKitGTK on Linux). Throws Error when no engine
// is available.
std::unique_ptr<PageView> CreateWebPageView(wxWindow* parent);

}  // namespace corvanta
