#include "search_field/search_field.h"

#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>

#include "core/messages.h"
#include "search/words.h"

namespace corvanta {
namespace {

// How often the results are asked for again while pages are read.
constexpr int kReadingEveryMs = 150;

wxWindow* TypingPartOf(wxSearchCtrl* field) {
  for (wxWindow* child : field->GetChildren()) {
    if (dynamic_cast<wxTextCtrl*>(child) != nullptr) return child;
  }
  return field;
}

}  // namespace

SearchField::SearchField(wxWindow* parent,
                         std::function<std::unique_ptr<search::CourseSearch>()> makeSearch)
    : makeSearch_(std::move(makeSearch)) {
  field_ = new wxSearchCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxTE_PROCESS_ENTER);
  typing_ = TypingPartOf(field_);
  const wxString hint = wxString::FromUTF8(kSearchFieldName.data(), kSearchFieldName.size());
  field_->SetDescriptiveText(hint);
  // The hint is longer than the field is wide at some text sizes.
  field_->SetToolTip(hint);
  field_->ShowSearchButton(true);
  field_->ShowCancelButton(false);
  field_->Hide();
  status_ = new wxStaticText(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  status_->Hide();
  field_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    // The system's search entry shows its clear button by itself; the
    // toolkit's own is told.
    field_->ShowCancelButton(!field_->IsEmpty());
    Refresh();
  });
  // The clear button empties the field and leaves the keyboard in it.
  field_->Bind(wxEVT_SEARCH_CANCEL, [this](wxCommandEvent& event) {
    if (!field_->IsEmpty()) field_->Clear();
    field_->SetFocus();
    event.Skip();
  });
  // Enter: the system's search entry tells it as a text's Enter (taken
  // here, so that it is not told again as a search); the toolkit's own
  // tells it only as a search.
  field_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
    if (enter) enter();
  });
  field_->Bind(wxEVT_SEARCH, [this](wxCommandEvent&) {
    if (enter) enter();
  });
  typing_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    if (event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == WXK_DOWN && down) {
      down();
    } else if (event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == WXK_ESCAPE && escape) {
      escape();
    } else {
      event.Skip();
    }
  });
  reading_.SetOwner(&timers_);
  timers_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (search_ == nullptr) return;
    if (search_->Done()) reading_.Stop();
    if (search_->Read() != readBefore_ || !reading_.IsRunning()) Refresh();
  });
}

SearchField::~SearchField() { reading_.Stop(); }

void SearchField::Open() {
  if (search_ == nullptr || outdated_) {
    search_.reset();  // its threads end first
    search_ = makeSearch_();
    outdated_ = false;
    readBefore_ = 0;
    told_ = false;
    reading_.Start(kReadingEveryMs);
  }
  open_ = true;
  field_->Show();
  status_->Show();
  field_->SetFocus();
  field_->SelectAll();
  Refresh();
}

void SearchField::Close() {
  open_ = false;
  field_->ChangeValue(wxString());
  field_->ShowCancelButton(false);
  field_->Hide();
  status_->Hide();
  shown_.reset();
  told_ = false;
  if (filtered) filtered(std::nullopt);
}

bool SearchField::HasFocus() const {
  const wxWindow* focus = wxWindow::FindFocus();
  return open_ && focus != nullptr && (focus == field_ || focus == typing_);
}

std::string SearchField::Query() const { return field_->GetValue().utf8_string(); }

std::optional<search::Match> SearchField::Where(std::size_t row) const {
  if (search_ == nullptr) return std::nullopt;
  return search_->Describe(row, Query());
}

void SearchField::Refresh() {
  if (!open_ || search_ == nullptr) return;
  readBefore_ = search_->Read();
  const std::string query = Query();
  std::optional<std::vector<std::size_t>> rows;
  if (!search::WordsOf(query).empty()) rows = search_->Rows(query);
  if (!told_ || rows != shown_) {
    told_ = true;
    shown_ = rows;
    if (filtered) filtered(rows);
  }
  std::string line;
  if (!search_->Done()) {
    line = search::ReadingText(readBefore_, search_->Lessons());
  } else if (rows) {
    line = search::FoundText(rows->size());
  }
  if (rows && where) {
    if (const std::string matched = where(); !matched.empty()) line += "\n" + matched;
  }
  // Text, not a label: a title's "&" is no access key.
  const wxString text = wxString::FromUTF8(line);
  if (status_->GetLabelText() == text) return;
  status_->SetLabelText(text);
  status_->SetToolTip(text);
}

}  // namespace corvanta
