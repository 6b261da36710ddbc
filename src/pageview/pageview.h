#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/file_url.h"
#include "core/video_path.h"
#include "core/wanted_page.h"

class wxWindow;

namespace corvanta {

// A view that shows one HTML page inside a window. The program tells it
// which page to show; the view tells the program when a page asks for more
// than a view can give (a new window, the whole screen).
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

  // A page asks for a new window (a link with target=_blank, window.open):
  // `handler` gets the address it asked for. Without a handler the request
  // is dropped.
  void OnNewWindow(std::function<void(const std::string& url)> handler) {
    newWindow_ = std::move(handler);
  }

  // A link of the page leads to `url` in the view itself: `handler` answers
  // true when the program takes it (the page stays as it is and the engine
  // goes nowhere), false to let the engine follow it.
  void OnLinkFollowed(std::function<bool(const std::string& url)> handler) {
    linkFollowed_ = std::move(handler);
  }

  // A page's video goes to full screen (true) or comes back (false). The
  // handler answers true when the program shows the page's full screen in
  // a way of its own: the engine then leaves the window as it is (and the
  // page hears that its request was refused).
  void OnFullScreen(std::function<bool(bool fullScreen)> handler) {
    fullScreen_ = std::move(handler);
  }

  // The engine has finished a load: `handler` gets the address it shows.
  // Handlers add up; each hears of every load, also of pages that are no
  // longer the one asked for (RequestedPageLoaded tells).
  void OnLoaded(std::function<void(const std::string& url)> handler) {
    loaded_.push_back(std::move(handler));
  }

  // A script that every page the view shows runs once its document is
  // there: WebKitGTK's user script, or the script run after each load where
  // the engine has none. Given before the first page is asked for.
  void AddPageScript(std::string script) {
    pageScripts_.push_back([script = std::move(script)] { return script; });
  }
  // The same, for a script made anew for each page the program asks for:
  // `make` is asked as the page is sent (and again as it loads, where the
  // scripts run after each load), so that it can name that page.
  void AddPageScript(std::function<std::string()> make) { pageScripts_.push_back(std::move(make)); }

  // Runs `script` in the page shown now; `done` gets its value as JSON
  // text, or nothing when the script failed or no page is there yet.
  virtual void RunScript(const std::string& script,
                         std::function<void(std::optional<std::string> json)> done) = 0;

  // A page's script sends a message (window.webkit.messageHandlers.
  // courseware.postMessage(text)): `handler` gets its text. Where the engine
  // has no messages, the program asks with RunScript instead.
  void OnScriptMessage(std::function<void(const std::string& text)> handler) {
    scriptMessage_ = std::move(handler);
  }

  // The page last asked for has finished loading (or failed to, and the
  // engine shows its own page for that): what the view shows is that page,
  // neither an empty view nor an older page.
  bool RequestedPageLoaded() const { return wanted_.Loaded(); }

 protected:
  std::vector<std::string> PageScripts() const {
    std::vector<std::string> scripts;
    for (const auto& make : pageScripts_) scripts.push_back(make());
    return scripts;
  }
  void ScriptMessage(const std::string& text) const {
    if (scriptMessage_) scriptMessage_(text);
  }
  void NewWindowRequested(const std::string& url) const {
    if (newWindow_) newWindow_(url);
  }
  // True when the program takes the link itself.
  bool LinkFollowed(const std::string& url) const { return linkFollowed_ && linkFollowed_(url); }
  // True when the program takes the full screen itself.
  bool FullScreenChanged(bool fullScreen) const { return fullScreen_ && fullScreen_(fullScreen); }
  // A new page was asked for: it has not loaded yet.
  void PageRequested(const std::string& url) { wanted_.Ask(url); }
  // The engine could not load `url`: true when it is to show its own error
  // page for it (see WantedPage).
  bool PageFailed(const std::string& url) { return wanted_.Failed(url); }
  // The engine has finished a load, shows `shown`, and is at work on
  // another load or not. True when it has settled on a page other than the
  // one asked for, which is then to be loaded again.
  bool PageLoaded(const std::string& shown, bool loading) {
    const bool again = wanted_.Finished(shown, loading) == WantedPage::Step::kAskAgain;
    // A handler may add another; the copy keeps the walk safe.
    const auto handlers = loaded_;
    for (const auto& handler : handlers) handler(shown);
    return again;
  }

 private:
  std::function<void(const std::string&)> newWindow_;
  std::function<bool(const std::string&)> linkFollowed_;
  std::function<bool(bool)> fullScreen_;
  std::vector<std::function<void(const std::string&)>> loaded_;
  std::vector<std::function<std::string()>> pageScripts_;
  std::function<void(const std::string&)> scriptMessage_;
  WantedPage wanted_;
};

using PageViewFactory = std::function<std::unique_ptr<PageView>(wxWindow* parent)>;

// How a view gives its pages their scripts. WebKitGTK runs them as user
// scripts as each document is there, and passes the pages' messages on;
// Windows' engine can only run them once each page has loaded, and has no
// messages (the program asks the page instead). WebKitGTK can work the
// second way too, so that the Windows path is tested in a real engine.
enum class ScriptDelivery { kUserScripts, kAfterLoad };

// The desktop's web engine (WebKitGTK on Linux). Throws Error when no engine
// is available. The engine itself starts later (StartPageViews); until then
// the view is an empty white box that keeps the page it was asked for.
// (On Windows the scripts always come after each load.)
std::unique_ptr<PageView> CreateWebPageView(wxWindow* parent, ScriptDelivery scripts);
// The views of the desktop's web engine, each made as CreateWebPageView
// makes it.
PageViewFactory WebPageViews(ScriptDelivery scripts = ScriptDelivery::kUserScripts);

// How the engine draws the pages' videos, as it was chosen for this
// desktop (or as COURSEWARE_VIDEO_PATH forces it).
VideoPath PageVideoPath();

// Throws Error when the desktop has no web engine the views could start:
// what a view's start would find, found without waiting for it.
void CheckWebEngine();

// Starts the engines of the page views made so far, one after another in
// the order the views were made, each once the view before it has loaded
// its page: the views share one engine, and the first is the page the
// student waits for. A view whose engine has not been started a second
// after it was made starts by itself.
void StartPageViews();

// The web engine cannot be started (it is not installed, or will not load):
// `failed` hears of it once, with the reason, and no view's engine is tried
// again. Without a handler the error passes out like any handler's error.
void OnEngineFailure(std::function<void(std::exception_ptr)> failed);

}  // namespace corvanta
