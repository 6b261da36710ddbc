// The lesson list on Windows (the toolkit's generic list): its cursor rests
// on a row without choosing it, and Enter, Space or a click on that row
// chooses it, with the change reported as for any choice.
#include <gtest/gtest.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include "event_wait.h"
#include "forms/listcursor.h"

namespace {

using corvanta::testing::WaitFor;

// Puts a three-row list in a real frame and drives it with simulated keys and mouse clicks. The
// fixture counts selection events, and RestOn brings the list to a known start, with the cursor on
// a row and nothing selected, before each input. The tests then compare the selection, the cursor
// and the event count, which must move independently.
class Rows final : public wxDataViewVirtualListModel {
 public:
  Rows() : wxDataViewVirtualListModel(3) {}
  unsigned GetColumnCount() const override { return 1; }
  wxString GetColumnType(unsigned) const override { return "string"; }
  void GetValueByRow(wxVariant& value, unsigned row, unsigned) const override {
    // Rows count from 0 and titles from 1: row 1 reads "Lesson 2".
    value = wxString::Format("Lesson %u", row + 1);
  }
  bool SetValueByRow(const wxVariant&, unsigned, unsigned) override { return false; }
};

class ListCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "list cursor", wxPoint(40, 40), wxSize(300, 240));
    list_ = new wxDataViewCtrl(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxDV_SINGLE | wxDV_NO_HEADER);
    rows_ = new Rows;
    list_->AssociateModel(rows_.get());
    list_->AppendTextColumn("Title", 0, wxDATAVIEW_CELL_INERT, 200);
    list_->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent&) { ++changes_; });
    frame_->Show();
    frame_->Raise();
    ASSERT_TRUE(WaitFor([this] { return frame_->IsShownOnScreen() && frame_->IsActive(); }));
  }
  void TearDown() override {
    // Now, not when the toolkit is next idle: the list's handler counts
    // into the fixture, which goes with the test.
    delete frame_;
  }

  int Selected() const {
    const wxDataViewItem item = list_->GetSelection();
    return item.IsOk() ? static_cast<int>(rows_->GetRow(item)) : -1;
  }
  int Current() const { return corvanta::forms::CursorRow(list_); }
  // The cursor on `row`, nothing chosen, the list with the focus.
  void RestOn(unsigned row) {
    list_->UnselectAll();
    corvanta::forms::FocusWithoutSelecting(list_);
    corvanta::forms::PutCursorOn(list_, row);
    // Focus on another window of the program counts too, since the generic list can hand it to an
    // inner window.
    ASSERT_TRUE(WaitFor([this] { return list_->HasFocus() || wxWindow::FindFocus() != nullptr; }));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(Current(), static_cast<int>(row));
  }

  wxFrame* frame_ = nullptr;
  wxDataViewCtrl* list_ = nullptr;
  wxObjectDataPtr<Rows> rows_;
  int changes_ = 0;
};

TEST_F(ListCursorTest, RestsOnARowWithoutChoosingIt) {
  RestOn(1);
  EXPECT_EQ(changes_, 0) << "no event";
  corvanta::forms::PutCursorOn(list_, 2);
  EXPECT_EQ(Selected(), -1);
  EXPECT_EQ(Current(), 2);
}

TEST_F(ListCursorTest, EnterSpaceOrAClickChoosesTheCursorsRow) {
  wxUIActionSimulator input;
  RestOn(1);
  input.Char(WXK_RETURN);
  EXPECT_TRUE(WaitFor([this] { return Selected() == 1; })) << "Enter";
  EXPECT_EQ(changes_, 1);

  // RestOn clears the choice of row 1 here. The count of 2 below holds only if that clearing
  // reports no change.
  RestOn(2);
  input.Char(WXK_SPACE);
  EXPECT_TRUE(WaitFor([this] { return Selected() == 2; })) << "Space";
  EXPECT_EQ(changes_, 2);

  RestOn(0);
  const wxRect row = list_->GetItemRect(rows_->GetItem(0), list_->GetColumn(0));
  // The simulator works in screen coordinates, so the point, 20 pixels into the row and halfway
  // down it, is converted from the list's own.
  input.MouseMove(list_->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
  input.MouseClick();
  EXPECT_TRUE(WaitFor([this] { return Selected() == 0; })) << "a click";
  EXPECT_EQ(changes_, 3);
}

}  // namespace
