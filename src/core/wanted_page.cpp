#include "core/wanted_page.h"

#include <utility>

#include "core/file_url.h"

namespace corvanta {

namespace {

// `shown` is the engine's error page for `failed`: at its address, or (the
// Windows engine's) at an address of its own that names it after a `#`.
bool ShowsErrorPageOf(std::string_view shown, std::string_view failed) {
  if (SamePage(shown, failed)) return true;
  const std::size_t hash = shown.find('#');
  return hash != std::string_view::npos && !shown.starts_with("file:") &&
         SamePage(shown.substr(hash + 1), failed);
}

}  // namespace

void WantedPage::Ask(std::string url) {
  if (errorPage_ && !loaded_) stray_ = url_;
  url_ = std::move(url);
  loaded_ = false;
  errorPage_ = false;
  askedAgain_ = 0;
}

bool WantedPage::Failed(std::string_view url) {
  // Once the page asked for is there, a page that fails is one the student
  // went to from it: nothing the program asked for waits to be replaced,
  // and the engine is at the student's steps now, not at old loads.
  if (loaded_) {
    stray_.clear();
    return true;
  }
  if (url_.empty()) return false;
  if (!SamePage(url, url_)) {
    stray_ = std::string(url);
    return false;
  }
  errorPage_ = true;
  return true;
}

WantedPage::Step WantedPage::Finished(std::string_view shown, bool loading) {
  if (loaded_ && !loading && !stray_.empty()) {
    // The stray error page comes, if at all, as the engine's next page
    // after the one asked for: any other is the student's step, and from
    // then on the page that failed is theirs to go to.
    if (SamePage(shown, url_)) return Step::kWait;  // told again of the page asked for
    const bool late = ShowsErrorPageOf(shown, stray_);
    stray_.clear();
    if (!late || askedAgain_ >= kMostAskedAgain) return Step::kWait;
    loaded_ = false;
    ++askedAgain_;
    return Step::kAskAgain;
  }
  if (url_.empty() || loaded_ || loading) return Step::kWait;
  // (A stray error page that came before the page asked for has come.)
  if (!stray_.empty() && ShowsErrorPageOf(shown, stray_)) stray_.clear();
  if (errorPage_ || SamePage(shown, url_)) {
    loaded_ = true;
    return Step::kLoaded;
  }
  if (askedAgain_ >= kMostAskedAgain) return Step::kWait;
  ++askedAgain_;
  return Step::kAskAgain;
}

}  // namespace corvanta
