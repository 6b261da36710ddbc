#include "core/wanted_page.h"

#include <utility>

#include "core/file_url.h"

namespace corvanta {

void WantedPage::Ask(std::string url) {
  url_ = std::move(url);
  loaded_ = false;
  errorPage_ = false;
  askedAgain_ = 0;
}

bool WantedPage::Failed(std::string_view url) {
  // Once the page asked for is there, a page that fails is one the student
  // went to from it: nothing the program asked for waits to be replaced.
  if (loaded_) return true;
  if (url_.empty() || !SamePage(url, url_)) return false;
  errorPage_ = true;
  return true;
}

WantedPage::Step WantedPage::Finished(std::string_view shown, bool loading) {
  if (url_.empty() || loaded_ || loading) return Step::kWait;
  if (errorPage_ || SamePage(shown, url_)) {
    loaded_ = true;
    return Step::kLoaded;
  }
  if (askedAgain_ >= kMostAskedAgain) return Step::kWait;
  ++askedAgain_;
  return Step::kAskAgain;
}

}  // namespace corvanta
