// The page a view is to show, against the loads its engine reports in
// every order a busy machine gives them: a fake engine replays each order,
// carries out what the view asks of it, and is then left to finish its
// work. The view always ends on the page asked for last, and never says
// that page has loaded while the engine shows another.
#include "core/wanted_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace corvanta {
namespace {

// An engine as far as loads go: the page it shows (the one committed last)
// and the loads under way. A load asked for later cancels none by itself;
// the rows say what the engine drops.
class FakeEngine {
 public:
  explicit FakeEngine(WantedPage& view) : view_(view) {}

  // One step of a row: "ask X" (the program), "commit X", "finish X",
  // "fail X" (the engine on its load of X), "drop X" (the engine forgets
  // its load of X without a word). The toolkit's view cannot refuse an
  // error page, and says it is idle until that page's load has begun:
  // "fail-kept X" is a failure whose error page the engine keeps back
  // unseen, whatever the view answers, and "late X" that page shown.
  void Step(const std::string& step) {
    std::istringstream words(step);
    std::string verb, page;
    words >> verb >> page;
    if (verb == "ask") {
      wanted_ = page;
      view_.Ask(Url(page));
      Load(page);
    } else if (verb == "commit") {
      shown_ = page;
    } else if (verb == "finish") {
      Forget(page);
      Settle();
    } else if (verb == "fail") {
      Forget(page);
      // Its own error page, a load of its own, for the page that failed.
      if (view_.Failed(Url(page))) loads_.push_back(page);
      Settle();
    } else if (verb == "drop") {
      Forget(page);
    } else if (verb == "fail-kept") {
      Forget(page);
      view_.Failed(Url(page));
    } else if (verb == "late") {
      shown_ = page;
      Settle();
    } else {
      ADD_FAILURE() << "no such step: " << step;
    }
    CheckNeverEarly(step);
  }

  // The engine does what is left, the newest load first (it replaces the
  // others), as long as there is work.
  void Rest() {
    for (int round = 0; !loads_.empty() && round < 20; ++round) {
      const std::string page = loads_.back();
      loads_.clear();
      loads_.push_back(page);
      Step("commit " + page);
      Step("finish " + page);
    }
  }

  const std::string& Shown() const { return shown_; }
  int AskedAgain() const { return askedAgain_; }
  static std::string Url(const std::string& page) { return "file:///course/" + page + ".htm"; }

 private:
  void Load(const std::string& page) { loads_.push_back(page); }
  void Forget(const std::string& page) {
    const auto it = std::find(loads_.begin(), loads_.end(), page);
    if (it != loads_.end()) loads_.erase(it);
  }
  void Settle() {
    if (view_.Finished(Url(shown_), !loads_.empty()) == WantedPage::Step::kAskAgain) {
      ++askedAgain_;
      Load(wanted_);
    }
  }
  void CheckNeverEarly(const std::string& step) {
    if (view_.Loaded()) {
      EXPECT_EQ(Url(shown_), view_.Url()) << "said loaded while another page shows, at " << step;
    }
  }

  WantedPage& view_;
  std::string shown_ = "blank";
  std::vector<std::string> loads_;
  std::string wanted_;
  int askedAgain_ = 0;
};

TEST(WantedPageTest, EveryOrderOfLoadsEndsOnThePageAskedForLast) {
  const struct {
    const char* what;
    std::vector<std::string> steps;
    const char* last;  // the page asked for last
  } rows[] = {
      {"one page", {"ask A", "commit A", "finish A"}, "A"},
      {"the engine's error page for a page given up takes the place of the next",
       {"ask A", "fail A", "ask B", "drop B", "commit A", "finish A"},
       "B"},
      {"a page given up fails: no error page of its own",
       {"ask A", "ask B", "fail A", "commit B", "finish B"},
       "B"},
      {"an error page that comes while the next still loads",
       {"ask A", "fail A", "ask B", "commit A", "finish A", "commit B", "finish B"},
       "B"},
      {"a page that fails shows the engine's error page", {"ask A", "fail A"}, "A"},
      {"quick choices",
       {"ask A", "ask B", "ask C", "drop A", "drop B", "commit C", "finish C"},
       "C"},
      {"quick choices, an older page finishing last",
       {"ask A", "ask B", "commit B", "finish B", "ask C", "commit A", "finish A"},
       "C"},
      {"an older page commits after the newer one",
       {"ask A", "ask B", "commit B", "commit A", "drop B", "finish A"},
       "B"},
      {"the load asked for dropped, the old page finishing",
       {"ask A", "commit A", "finish A", "ask B", "drop B", "finish A"},
       "B"},
      {"back to the page shown before",
       {"ask A", "commit A", "finish A", "ask B", "ask A", "drop B", "finish A"},
       "A"},
      {"an error page the engine kept back shows after the next page",
       {"ask A", "fail-kept A", "ask B", "commit B", "finish B", "late A"},
       "B"},
      {"a page given up fails, its error page kept back until the next has shown",
       {"ask A", "ask B", "fail-kept A", "commit B", "finish B", "late A"},
       "B"},
      {"an error page kept back shows before the next page",
       {"ask A", "fail-kept A", "ask B", "late A", "commit B", "finish B"},
       "B"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    WantedPage view;
    FakeEngine engine(view);
    for (const std::string& step : row.steps) engine.Step(step);
    engine.Rest();
    EXPECT_EQ(engine.Shown(), row.last);
    EXPECT_EQ(view.Url(), FakeEngine::Url(row.last));
    EXPECT_TRUE(view.Loaded());
    EXPECT_LE(engine.AskedAgain(), 1) << "one lost load, one more ask";
  }
}

TEST(WantedPageTest, AnEngineThatNeverShowsThePageIsAskedAFewTimesOnly) {
  WantedPage view;
  view.Ask("file:///course/A.htm");
  int asked = 0;
  for (int i = 0; i < 10; ++i) {
    if (view.Finished("file:///course/elsewhere.htm", false) == WantedPage::Step::kAskAgain)
      ++asked;
  }
  EXPECT_EQ(asked, WantedPage::kMostAskedAgain);
  EXPECT_FALSE(view.Loaded());
  // Asked for anew, it is tried anew.
  view.Ask("file:///course/A.htm");
  EXPECT_EQ(view.Finished("file:///course/elsewhere.htm", false), WantedPage::Step::kAskAgain);
  EXPECT_EQ(view.Finished("file:///course/A.htm#start", false), WantedPage::Step::kLoaded);
}

// Once the page asked for is there, the student's own way through the
// pages (a link, the page's own script) is theirs: nothing is asked again,
// and a page that fails there shows the engine's error page.
TEST(WantedPageTest, ThePagesTheStudentGoesOnToAreTheirs) {
  WantedPage view;
  EXPECT_EQ(view.Finished("about:blank", false), WantedPage::Step::kWait) << "nothing asked yet";
  view.Ask("file:///course/A.htm");
  EXPECT_FALSE(view.Failed("file:///course/other.htm"));
  EXPECT_EQ(view.Finished("file:///course/A.htm", true), WantedPage::Step::kWait)
      << "still at work";
  EXPECT_EQ(view.Finished("file:///course/A.htm", false), WantedPage::Step::kLoaded);
  EXPECT_EQ(view.Finished("file:///course/linked.htm", false), WantedPage::Step::kWait);
  EXPECT_TRUE(view.Loaded());
  EXPECT_TRUE(view.Failed("file:///course/missing.htm"));
  // A page that failed before the one asked for, its error page shown once
  // since, is the student's too when they come back to it.
  view.Ask("file:///course/B.htm");
  EXPECT_FALSE(view.Failed("file:///course/gone.htm"));
  EXPECT_EQ(view.Finished("file:///course/gone.htm", false), WantedPage::Step::kAskAgain);
  EXPECT_EQ(view.Finished("file:///course/B.htm", false), WantedPage::Step::kLoaded);
  EXPECT_EQ(view.Finished("file:///course/gone.htm", false), WantedPage::Step::kWait);
}

// A page that failed once, while another was asked for, is the student's
// once the page asked for has loaded and the student has gone on: a link
// to it later, or the engine failing it again at the student's step, is no
// late error page to undo (the page was kept for good, and following a
// link to it later jumped back to the lesson).
TEST(WantedPageTest, APageThatFailedOnceIsTheStudentsLater) {
  WantedPage view;
  view.Ask("file:///course/A.htm");
  EXPECT_FALSE(view.Failed("file:///course/gone.htm"));
  EXPECT_EQ(view.Finished("file:///course/A.htm", false), WantedPage::Step::kLoaded);
  EXPECT_EQ(view.Finished("file:///course/linked.htm", false), WantedPage::Step::kWait)
      << "the student went on: no late error page came";
  EXPECT_EQ(view.Finished("file:///course/gone.htm", false), WantedPage::Step::kWait)
      << "a link to the page that failed before";
  EXPECT_TRUE(view.Loaded());

  view.Ask("file:///course/B.htm");
  EXPECT_FALSE(view.Failed("file:///course/gone.htm"));
  EXPECT_EQ(view.Finished("file:///course/B.htm", false), WantedPage::Step::kLoaded);
  EXPECT_TRUE(view.Failed("file:///course/gone.htm")) << "the student's step, failing again";
  EXPECT_EQ(view.Finished("file:///course/gone.htm", false), WantedPage::Step::kWait);
  EXPECT_TRUE(view.Loaded());
}

// Windows' engine gives its error page an address of its own: the error
// page for the page asked for stands for it all the same, that for any
// other page does not.
TEST(WantedPageTest, TheErrorPageForThePageAskedForStandsForIt) {
  WantedPage view;
  view.Ask("file:///course/gone.htm");
  EXPECT_TRUE(view.Failed("file:///course/gone.htm"));
  EXPECT_EQ(view.Finished("res://ieframe.dll/navcancl.htm#file:///course/gone.htm", false),
            WantedPage::Step::kLoaded);
  view.Ask("file:///course/B.htm");
  EXPECT_FALSE(view.Failed("file:///course/gone.htm"));
  EXPECT_EQ(view.Finished("res://ieframe.dll/navcancl.htm#file:///course/gone.htm", false),
            WantedPage::Step::kAskAgain);
  // Its error page shown after the page asked for has loaded: asked again.
  view.Ask("file:///course/C.htm");
  EXPECT_FALSE(view.Failed("file:///course/gone.htm"));
  EXPECT_EQ(view.Finished("file:///course/C.htm", false), WantedPage::Step::kLoaded);
  EXPECT_EQ(view.Finished("res://ieframe.dll/navcancl.htm#file:///course/gone.htm", false),
            WantedPage::Step::kAskAgain);
  EXPECT_FALSE(view.Loaded());
  EXPECT_EQ(view.Finished("file:///course/C.htm", false), WantedPage::Step::kLoaded);
}

}  // namespace
}  // namespace corvanta
