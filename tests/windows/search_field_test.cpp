// Search's field and the lesson list under Windows' toolkit: the toolkit's
// own search control, with its grey text and its clear button; what is
// typed filters the list (case- and accent-blind by the Windows API's
// tables), the line under it says how many lessons match and where, opened
// again it selects what was typed, and Down, Enter and Esc in the field go
// to the window that holds it.
#include "search_field/search_field.h"

#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/catalogue.h"
#include "core/messages.h"
#include "event_wait.h"
#include "forms/lessonlist.h"
#include "search/course_search.h"

namespace {

using corvanta::testing::WaitFor;
namespace search = corvanta::search;

// Wires a SearchField to a lesson list model as a program would, then types into it and checks
// what the list shows. These titles feed both the lesson table and the search index, so a row
// number found by the search names the same lesson in the model. Filter results travel through the
// filtered callback into the model, while Enter and Down are only counted and Esc closes the
// field.
const char* const kTitles[] = {"Tuning Up", "Open Chords", "Fingerpicking \xc3\x89tude"};

class SearchFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* title : kTitles) {
      lessons_.push_back({.title = title,
                          .videoPage = {},
                          .workbookPage = {},
                          .document = {},
                          .fallbackVideo = false});
    }
    frame_ = new wxFrame(nullptr, wxID_ANY, "search field", wxPoint(40, 40), wxSize(320, 300));
    list_ = new wxDataViewCtrl(frame_, wxID_ANY, wxPoint(0, 60), wxSize(300, 150),
                               wxDV_SINGLE | wxDV_NO_HEADER);
    model_ = new corvanta::forms::LessonListModel(lessons_);
    list_->AssociateModel(model_.get());
    list_->AppendIconTextColumn("Title", 0, wxDATAVIEW_CELL_INERT, 250);
    model_->Refresh();
    field_ = std::make_unique<corvanta::SearchField>(frame_, [] {
      return std::make_unique<search::CourseSearch>(
          "",
          search::LessonsRead(3,
                              [](std::size_t row) {
                                return search::LessonText{
                                    .title = kTitles[row],
                                    .page = row == 1 ? "E minor and the barre F" : "",
                                    .chapters = {},
                                    .notes = {}};
                              }),
          1);
    });
    field_->Field()->SetSize(0, 0, 300, 30);
    field_->Status()->SetSize(0, 220, 300, 20);
    field_->filtered = [this](std::optional<std::vector<std::size_t>> rows) {
      ++filters_;
      model_->Show(std::move(rows));
    };
    field_->enter = [this] { ++enters_; };
    field_->down = [this] { ++downs_; };
    field_->escape = [this] { field_->Close(); };
    frame_->Show();
    frame_->Raise();
    ASSERT_TRUE(WaitFor([this] { return frame_->IsShownOnScreen() && frame_->IsActive(); }));
  }
  void TearDown() override {
    field_.reset();
    // Now, not when the toolkit is next idle: the list's model reads
    // `lessons_`, which goes with the fixture, and the list may be painted
    // until it goes.
    delete frame_;
  }

  std::vector<std::size_t> Shown() const {
    std::vector<std::size_t> shown;
    for (unsigned row = 0; row < model_->GetCount(); ++row) shown.push_back(*model_->LessonAt(row));
    return shown;
  }
  // The line as it shows.
  std::string Line() const { return field_->Status()->GetLabelText().utf8_string(); }

  corvanta::LessonTable lessons_;
  wxFrame* frame_ = nullptr;
  wxDataViewCtrl* list_ = nullptr;
  wxObjectDataPtr<corvanta::forms::LessonListModel> model_;
  std::unique_ptr<corvanta::SearchField> field_;
  int filters_ = 0, enters_ = 0, downs_ = 0;
};

TEST_F(SearchFieldTest, TypingFiltersTheListAndEscShowsEveryLesson) {
  EXPECT_FALSE(field_->Field()->IsShown()) << "out of sight until the student searches";
  EXPECT_EQ(field_->Search(), nullptr) << "no index before it";
  field_->Open();
  ASSERT_TRUE(WaitFor([this] { return field_->Search() && field_->Search()->Done(); }));
  ASSERT_TRUE(WaitFor([this] { return field_->HasFocus(); }));
  EXPECT_EQ(field_->Field()->GetDescriptiveText().utf8_string(), corvanta::kSearchFieldName);
  EXPECT_FALSE(field_->Field()->IsCancelButtonVisible()) << "no clear button while empty";
  wxUIActionSimulator keys;
  // The simulated keys come one by one: each query is waited for whole
  // before the next (a part of it may already show the same lessons).
  keys.Text("ETUDE");
  EXPECT_TRUE(WaitFor([this] {
    return field_->Query() == "ETUDE" && Shown() == std::vector<std::size_t>{2};
  })) << field_->Query()
      << " " << Shown().size();
  EXPECT_EQ(Line(), "1 lesson");
  field_->Field()->SelectAll();
  keys.Text("barre");
  EXPECT_TRUE(WaitFor([this] {
    return field_->Query() == "barre" && Shown() == std::vector<std::size_t>{1};
  })) << field_->Query();
  ASSERT_TRUE(field_->Where(1));
  EXPECT_EQ(search::WhereText(*field_->Where(1)),
            "Found on the page: \xe2\x80\x9c"
            "E minor and the barre F\xe2\x80\x9d");
  // Where the chosen lesson matched, under the count: an "&" as written.
  field_->where = [] { return std::string("Found in the title: Chords & Barre"); };
  field_->Retell();
  EXPECT_EQ(Line(), "1 lesson\nFound in the title: Chords & Barre");
  // Opened again (Ctrl+F), what was typed is selected: typing searches anew.
  field_->Open();
  long from = -1, to = -1;
  field_->Field()->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 5);
  keys.Text("tuning");
  EXPECT_TRUE(WaitFor([this] {
    return field_->Query() == "tuning" && Shown() == std::vector<std::size_t>{0};
  })) << field_->Query();
  // The clear button empties the field and leaves the keyboard in it.
  ASSERT_TRUE(field_->Field()->IsCancelButtonVisible());
  wxWindow* clear = nullptr;
  for (wxWindow* child : field_->Field()->GetChildren()) {
    if (child != field_->TypingPart() && child->IsShown()) clear = child;
  }
  ASSERT_NE(clear, nullptr);
  const wxRect button = clear->GetScreenRect();
  keys.MouseMove(button.x + button.width / 2, button.y + button.height / 2);
  keys.MouseClick();
  EXPECT_TRUE(WaitFor([this] {
    return field_->Query().empty() && Shown().size() == 3 && field_->IsOpen() && field_->HasFocus();
  })) << field_->Query();
  keys.Text("barre");
  EXPECT_TRUE(WaitFor([this] { return Shown() == std::vector<std::size_t>{1}; }));
  keys.Char(WXK_DOWN);
  EXPECT_TRUE(WaitFor([this] { return downs_ == 1; }));
  keys.Char(WXK_RETURN);
  EXPECT_TRUE(WaitFor([this] { return enters_ == 1; }));
  keys.Char(WXK_ESCAPE);
  EXPECT_TRUE(WaitFor([this] { return !field_->IsOpen() && Shown().size() == 3; }));
  EXPECT_FALSE(field_->Field()->IsShown());
  EXPECT_EQ(field_->Query(), "");
}

}  // namespace
