#pragma once

#include <string>
#include <string_view>

namespace corvanta {

// The page a view is to show, and every load its engine reports judged
// against it. An engine can report a load that is no longer the one asked
// for: its own error page for a page given up, a page that committed just
// as the next was asked for, a load that replaced another without a word.
// Only when the engine has settled (finished, and loading nothing else)
// does what it shows count: the page asked for has loaded, or it is asked
// for again, a few times at most.
class WantedPage {
 public:
  // What the view is to do after a load has finished.
  enum class Step {
    kWait,      // nothing: the engine is still at work, or shows what it may
    kLoaded,    // the page asked for is shown now
    kAskAgain,  // the engine settled on another page: load the wanted one again
  };

  // Times a page is asked for again before the view leaves the engine be.
  static constexpr int kMostAskedAgain = 3;

  // The program asks for `url`: it has not loaded yet.
  void Ask(std::string url);

  // The engine could not load `url` (for a reason of its own, not given up
  // for another load): true when it is to show its own error page in its
  // place. Until the page asked for is shown, that is for the
  // page asked for only: any other's error page would take its place. The
  // error page for the page asked for counts as that page, whatever address
  // the engine gives it.
  bool Failed(std::string_view url);

  // The engine has finished a load, shows `shown` now, and is or is not at
  // work on another (`loading`).
  Step Finished(std::string_view shown, bool loading);

  const std::string& Url() const { return url_; }
  // The engine has settled on the page asked for (or its own error page for
  // it). Once it has, the pages the student goes on to (a link in the page)
  // are the student's, and nothing is asked again.
  bool Loaded() const { return loaded_; }

 private:
  std::string url_;
  bool loaded_ = false;
  bool errorPage_ = false;  // the engine's error page stands for the page
  int askedAgain_ = 0;
  // A page given up that failed, whose error page the engine may still show
  // though it was told not to (the toolkit's view cannot refuse it, and
  // says it is idle before it starts it): that page coming right after the
  // one asked for is no step of the student's. Any other page the engine
  // settles on after it ends the wait.
  std::string stray_;
};

}  // namespace corvanta
