// The practice companion against a page view that is only a recorder: the
// test plays the page's side, sending reports in the orders a busy machine
// gives them (the page being left still playing and reporting after the
// next lesson was asked for, a page a link led to, reports that waited in
// Windows' queue), and reads what the companion keeps and tells the page.
#include "companion/companion.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "core/file_url.h"
#include "core/json.h"
#include "event_wait.h"
#include "practice/progress.h"
#include "unit/test_support.h"

namespace corvanta::testing {
namespace {

// A page view that loads nothing: it notes the scripts run in its page and
// lets the test speak for the page.
class RecordingPageView final : public PageView {
 public:
  explicit RecordingPageView(wxWindow* parent) : box_(new wxPanel(parent)) {}
  void Navigate(const std::string& absolutePath) override {
    url_ = FileUrlFromPath(absolutePath);
    scriptsForPage.push_back(PageScripts());
  }
  std::string RequestedUrl() const override { return url_; }
  std::string CurrentUrl() const override { return url_; }
  wxWindow* Window() override { return box_; }
  void RunScript(const std::string& script,
                 std::function<void(std::optional<std::string>)> done) override {
    run.push_back(script);
    done(std::string("\"ok\""));
  }
  // The page's script sends a report.
  void Report(const std::string& json) { ScriptMessage(json); }
  // The engine has finished loading `url` and shows it.
  void Loaded(const std::string& url) { PageLoaded(url, false); }

  std::vector<std::string> run;
  std::vector<std::vector<std::string>> scriptsForPage;

 private:
  wxWindow* box_;
  std::string url_;
};

class CompanionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "companion");
    view_ = std::make_unique<RecordingPageView>(frame_);
    store_ = std::make_unique<store::CourseStore>(folder_, course_, [](const std::string&) {});
    companion_ = std::make_unique<PracticeCompanion>(*view_, store_.get(), course_, false);
  }
  void TearDown() override {
    companion_.reset();
    frame_->Destroy();
  }

  // The program asks for a lesson's page, as the main window does.
  void Ask(const std::string& page) {
    companion_->PageAsked(course_ + "/" + page, true);
    view_->Navigate(course_ + "/" + page);
  }
  static std::string Url(const std::string& course, const std::string& page) {
    return FileUrlFromPath(course + "/" + page);
  }
  // A report of the page load `load`.
  void Report(int load, const std::string& kind, double position, const std::string& more = "") {
    view_->Report(R"({"kind":")" + kind + R"(","load":)" + std::to_string(load) +
                  R"(,"position":)" + json::Number(position) +
                  R"(,"duration":40,"paused":false,"ended":false)" + more + "}");
  }
  void Ready(int load, const std::string& page) {
    Report(load, "ready", 0, R"(,"page":)" + json::Quote(Url(course_, page)));
  }
  double Kept(const std::string& lesson) {
    const auto& lessons = store_->Progress().lessons;
    const auto it = lessons.find(lesson);
    return it == lessons.end() ? -1 : it->second.position;
  }
  // The script calls the companion made since `from`, as one text.
  std::string RunSince(std::size_t from) const {
    std::string all;
    for (std::size_t i = from; i < view_->run.size(); ++i) all += view_->run[i] + "\n";
    return all;
  }

  TempDir dir_;
  std::string course_ = dir_.str() + "/course";
  std::string folder_ = dir_.str() + "/state";
  wxFrame* frame_ = nullptr;
  std::unique_ptr<RecordingPageView> view_;
  std::unique_ptr<store::CourseStore> store_;
  std::unique_ptr<PracticeCompanion> companion_;
};

// The page being left plays on until the next one commits, and its reports
// (or those that waited in Windows' queue) come after the next lesson was
// asked for: they are not the next lesson's.
TEST_F(CompanionTest, ThePageLeftHasNoSayInTheNextLesson) {
  Ask("data/a.htm");
  Ready(1, "data/a.htm");
  Report(1, "progress", 20);
  EXPECT_EQ(Kept("data/a.htm"), 20);
  Ask("data/b.htm");
  // Late reports of lesson a's page, in every kind that changes a lesson.
  Report(1, "progress", 21);
  Report(1, "progress", 39, R"(,"ended":true)");
  Report(1, "key", 21, R"(,"key":"h")");
  Report(1, "ready", 0, R"(,"page":)" + json::Quote(Url(course_, "data/a.htm")));
  EXPECT_EQ(Kept("data/b.htm"), -1) << "nothing of a's page is b's";
  Ready(2, "data/b.htm");
  Report(2, "progress", 7);
  EXPECT_EQ(Kept("data/b.htm"), 7);
  EXPECT_FALSE(store_->Progress().lessons.at("data/b.htm").watched);
  EXPECT_FALSE(store_->Progress().lessons.at("data/b.htm").mirrored);
  EXPECT_EQ(Kept("data/a.htm"), 20) << "nor does a's page change a afterwards";

  // Back to a: it picks up at its own place, whatever b's page says late.
  Ask("data/a.htm");
  Report(2, "progress", 9);
  const std::size_t from = view_->run.size();
  Ready(3, "data/a.htm");
  EXPECT_NE(RunSince(from).find(R"("load":3)"), std::string::npos) << RunSince(from);
  EXPECT_NE(RunSince(from).find(R"("seekTo":20)"), std::string::npos) << RunSince(from);
  EXPECT_EQ(Kept("data/b.htm"), 7);
}

// A link in the lesson's page led to another page with a video: that page
// gets none of the lesson's practice, and the lesson keeps its own place.
TEST_F(CompanionTest, APageALinkLedToGetsNoPractice) {
  Ask("data/a.htm");
  Ready(1, "data/a.htm");
  Report(1, "progress", 12);
  const std::size_t from = view_->run.size();
  view_->Loaded(Url(course_, "data/other.htm"));
  // Even a script there that says it is the page load the program named.
  Ready(1, "data/other.htm");
  Report(1, "progress", 30);
  Report(1, "key", 30, R"(,"key":"h")");
  EXPECT_EQ(RunSince(from).find("apply"), std::string::npos) << RunSince(from);
  EXPECT_EQ(Kept("data/a.htm"), 12);
  EXPECT_FALSE(store_->Progress().lessons.at("data/a.htm").mirrored);
  EXPECT_FALSE(companion_->WindowKey('z')) << "the list's key, with no video of the lesson's";
  // Back to the lesson's page, its practice comes back with it.
  view_->Loaded(Url(course_, "data/a.htm"));
  Ready(1, "data/a.htm");
  EXPECT_NE(RunSince(from).find(R"("seekTo":12)"), std::string::npos) << RunSince(from);
}

// The lesson's page in a new document of the same page load (its engine
// was started again): its video starts afresh and picks up where the
// lesson was.
TEST_F(CompanionTest, TheLessonsPageAnewPicksUpWhereItWas) {
  Ask("data/a.htm");
  Ready(1, "data/a.htm");
  Report(1, "progress", 12);
  const std::size_t from = view_->run.size();
  Ready(1, "data/a.htm");
  EXPECT_NE(RunSince(from).find(R"("seekTo":12)"), std::string::npos) << RunSince(from);
  EXPECT_NE(RunSince(from).find(R"("load":1)"), std::string::npos) << RunSince(from);
  Report(1, "progress", 14);
  EXPECT_EQ(Kept("data/a.htm"), 14);
}

// Each page asked for gets a script made for it: its page load and its
// address.
TEST_F(CompanionTest, EachPageGetsAScriptThatNamesIt) {
  Ask("data/a.htm");
  Ask("data/b c.htm");
  ASSERT_EQ(view_->scriptsForPage.size(), 2u);
  ASSERT_EQ(view_->scriptsForPage[1].size(), 1u);
  const std::string& script = view_->scriptsForPage[1][0];
  EXPECT_NE(script.find(R"({"load":2,"page":)" + json::Quote(Url(course_, "data/b c.htm"))),
            std::string::npos);
}

// A key pressed the moment a lesson is chosen, before its page has
// reported its video, is the video's once it is there.
TEST_F(CompanionTest, AKeyPressedBeforeTheVideoIsThereWaitsForIt) {
  Ask("data/a.htm");
  EXPECT_TRUE(companion_->WindowKey('w'));
  EXPECT_TRUE(companion_->WindowKey('['));
  EXPECT_FALSE(companion_->WindowKey('\x1b')) << "Esc stays the window's";
  EXPECT_EQ(RunSince(0).find("key("), std::string::npos) << "not before the video";
  Ready(1, "data/a.htm");
  const std::string run = RunSince(0);
  const std::size_t restore = run.find(R"("restore":true)");
  const std::size_t w = run.find(R"(key("w",1))");
  const std::size_t slower = run.find(R"(key("[",1))");
  ASSERT_NE(restore, std::string::npos) << run;
  ASSERT_NE(w, std::string::npos) << run;
  ASSERT_NE(slower, std::string::npos) << run;
  EXPECT_LT(restore, w) << "the lesson's own settings first";
  EXPECT_LT(w, slower) << "in the order pressed";

  // A page of no lesson takes none: the list keeps its keys.
  companion_->PageAsked(course_ + "/data/welcome.htm", false);
  EXPECT_FALSE(companion_->WindowKey('w'));
}

// A change while the video stands (a pause before each repeat, chosen while
// paused) reaches the file within a few seconds, as one during play does.
TEST_F(CompanionTest, AChangeWhileTheVideoStandsIsSavedSoon) {
  Ask("data/a.htm");
  Ready(1, "data/a.htm");
  view_->Report(R"({"kind":"key","load":1,"key":"p","position":3,"paused":true})");
  ASSERT_TRUE(store_->Dirty());
  EXPECT_TRUE(WaitFor([this] { return !store_->Dirty(); }, 20000)) << "never saved";
  store::CourseStore again(folder_, course_, [](const std::string&) {});
  EXPECT_EQ(again.Progress().lessons.at("data/a.htm").pause, 1);
}

}  // namespace
}  // namespace corvanta::testing
